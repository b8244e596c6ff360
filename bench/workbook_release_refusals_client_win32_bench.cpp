// A client's release of a Workbook after the heaviest requests the memory
// bound refuses, timed from the client through the server: column D filled
// with long texts (whole, or down to the bound when a whole column does
// not fit), the whole of E asked for and refused, the whole of D asked for
// as an array and refused, D cleared, E filled in its place, then the
// Workbook released. Each refusal is timed too, and so is a plain release
// of a Workbook holding only such a column, for the figure to compare with.
// Usage: workbook_release_refusals_client_win32_bench.exe PROGRAM [ROUNDS
// [LENGTH [REFUSED]]]: PROGRAM is registered as the server first; 2 rounds
// of texts of 500 characters by default, E refused with texts of REFUSED
// characters (LENGTH by default).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/automation_client.h"

namespace {

struct Timed {
  HRESULT result;
  DWORD milliseconds;
};

template <class Request>
Timed Time(Request request) {
  const DWORD start = GetTickCount();
  const HRESULT result = request();
  return {result, GetTickCount() - start};
}

DWORD TimeRelease(IWorksheet* book) {
  const DWORD start = GetTickCount();
  book->Release();
  return GetTickCount() - start;
}

// Rows of the text the column holds.
uint32_t FillColumn(IWorksheet* book, const std::string& column, const std::string& text) {
  if (PutText(book, "$" + column + ":$" + column, text) == S_OK) return 2097152;
  return FillColumnToTheBound(book, column, text);
}

bool NextWorkbookServes() {
  IWorksheet* next = NewWorkbook();
  const bool serves = next != nullptr && PutText(next, "$A$1:$B$2", "after") == S_OK;
  if (next != nullptr) next->Release();
  return serves;
}

void Print(const char* what, const Timed& timed, HRESULT expected) {
  std::printf("  %-28s %5lu ms  %s (0x%08lx)\n", what, timed.milliseconds, timed.result == expected ? "as expected" : "UNEXPECTED",
              static_cast<unsigned long>(timed.result));
}

// The heavy pattern; false when a request answered otherwise than it does at
// the bound.
bool HeavyRound(const std::string& text, const std::string& refusedText) {
  IWorksheet* book = NewWorkbook();
  if (book == nullptr) return false;
  uint32_t rowsD = 0, rowsE = 0;
  const Timed fillD = Time([&] { return (rowsD = FillColumn(book, "D", text)) != 0 ? S_OK : E_OUTOFMEMORY; });
  const Timed refusedE = Time([&] { return PutText(book, "$E:$E", refusedText); });
  const Timed refusedGet = Time([&] { return GetRangeOf(book, "$D:$D"); });
  const Timed clearD = Time([&] { return ClearCells(book, "$D:$D"); });
  const Timed fillE = Time([&] { return (rowsE = FillColumn(book, "E", text)) != 0 ? S_OK : E_OUTOFMEMORY; });
  const DWORD release = TimeRelease(book);
  const Timed next = Time([] { return NextWorkbookServes() ? S_OK : E_FAIL; });
  std::printf("  D held %u rows, E %u\n", rowsD, rowsE);
  Print("fill D", fillD, S_OK);
  Print("E refused", refusedE, E_OUTOFMEMORY);
  Print("GetRange of D refused", refusedGet, E_OUTOFMEMORY);
  Print("clear D", clearD, S_OK);
  Print("fill E", fillE, S_OK);
  std::printf("  %-28s %5lu ms\n", "release", release);
  Print("next workbook serves", next, S_OK);
  return fillD.result == S_OK && refusedE.result == E_OUTOFMEMORY && refusedGet.result == E_OUTOFMEMORY &&
         clearD.result == S_OK && fillE.result == S_OK && next.result == S_OK;
}

bool PlainRound(const std::string& text) {
  IWorksheet* book = NewWorkbook();
  if (book == nullptr) return false;
  uint32_t rows = 0;
  const Timed fillE = Time([&] { return (rows = FillColumn(book, "E", text)) != 0 ? S_OK : E_OUTOFMEMORY; });
  const DWORD release = TimeRelease(book);
  std::printf("  E held %u rows\n", rows);
  Print("fill E", fillE, S_OK);
  std::printf("  %-28s %5lu ms\n", "release", release);
  return fillE.result == S_OK;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !RegisterServer(argv[1])) {
    std::fprintf(stderr,
                 "usage: workbook_release_refusals_client_win32_bench.exe PROGRAM [ROUNDS [LENGTH [REFUSED]]] (PROGRAM must "
                 "register)\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 2;
  const size_t length = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 500;
  const size_t refusedLength = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : length;
  const std::string text(length, 't');
  const std::string refusedText(refusedLength, 'r');
  CoInitialize(nullptr);
  int failed = 0;
  for (int round = 0; round < rounds; ++round) {
    std::printf("round %d, texts of %u characters: plain release\n", round, static_cast<unsigned>(length));
    std::fflush(stdout);
    if (!PlainRound(text)) ++failed;
    std::printf("round %d: after the refusals\n", round);
    std::fflush(stdout);
    if (!HeavyRound(text, refusedText)) ++failed;
    std::fflush(stdout);
  }
  CoUninitialize();
  return failed == 0 ? 0 : 1;
}
