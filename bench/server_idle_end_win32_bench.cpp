// Activations that reach the server as it ends: a client creates and
// releases a Workbook, waits DELAY ms, then asks for the Workbook class
// object and creates a Workbook through it. With DELAY near the server's
// idle time-out (5 s) the request arrives as the server decides to quit;
// each delay from FROM to TO in steps of STEP is tried once, and the run
// counts the requests that failed. Each try waits for the server to end
// before the next one, so it takes some 11 s.
// Usage: server_idle_end_win32_bench.exe PROGRAM [FROM TO STEP]: PROGRAM is
// registered as the server first (4950 5050 10 by default).

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "bench/automation_client.h"

namespace {

// The server ends a pause after its time-out: the next try finds none.
constexpr DWORD kServerEnd = 5000 + 1000 + 600;

struct Try {
  HRESULT classObject;
  HRESULT instance;
  HRESULT used;
  DWORD milliseconds;
};

Try ActivateAfter(DWORD delay) {
  if (IWorksheet* first = NewWorkbook()) first->Release();
  Sleep(delay);
  Try result = {E_UNEXPECTED, E_UNEXPECTED, E_UNEXPECTED, 0};
  const DWORD start = GetTickCount();
  IClassFactory* factory = nullptr;
  result.classObject = CoGetClassObject(CLSID_Workbook, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                        reinterpret_cast<void**>(&factory));
  IWorksheet* book = nullptr;
  if (factory != nullptr) {
    result.instance = factory->CreateInstance(nullptr, IID_IWorksheet, reinterpret_cast<void**>(&book));
    factory->Release();
  }
  result.milliseconds = GetTickCount() - start;
  if (book != nullptr) {
    result.used = book->NewDocument() == S_OK ? PutText(book, "$A$1", "used") : E_FAIL;
    book->Release();
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !RegisterServer(argv[1])) {
    std::fprintf(stderr, "usage: server_idle_end_win32_bench.exe PROGRAM [FROM TO STEP] (PROGRAM must register)\n");
    return 2;
  }
  const long from = argc > 4 ? std::atol(argv[2]) : 4950;
  const long to = argc > 4 ? std::atol(argv[3]) : 5050;
  const long step = argc > 4 && std::atol(argv[4]) > 0 ? std::atol(argv[4]) : 10;
  CoInitialize(nullptr);
  int failed = 0, tries = 0;
  for (long delay = from; delay <= to; delay += step, ++tries) {
    const Try result = ActivateAfter(static_cast<DWORD>(delay));
    const bool ok = result.classObject == S_OK && result.instance == S_OK && result.used == S_OK;
    if (!ok) ++failed;
    std::printf("delay %ld ms: class object %08lx, instance %08lx, used %08lx, in %lu ms%s\n", delay,
                static_cast<unsigned long>(result.classObject), static_cast<unsigned long>(result.instance),
                static_cast<unsigned long>(result.used), result.milliseconds, ok ? "" : "  FAILED");
    std::fflush(stdout);
    Sleep(kServerEnd);
  }
  std::printf("%d of %d activations failed\n", failed, tries);
  CoUninitialize();
  return failed == 0 ? 0 : 1;
}
