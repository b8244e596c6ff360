/*
 * Chooses where the settings profile lives and writes it there at exit. ChooseSettingsPath picks
 * between a file under local application data and one beside the program, testing existence
 * through a callback so the choice can be checked without the system. ChooseSettingsPathOfSystem
 * gathers the places from the platform and stores the result in SettingsPath. NoteProfileBase
 * captures the options into g_profileBase. WriteProfileAtExit captures them again and passes both
 * captures to WriteChangedProfile.
 */
#include "services/settings/settings_path.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "services/settings/profile_merge.h"
#include "services/settings/settings_profile.h"
#include "platform/os_files.h"
#include "platform/os_services.h"

char SettingsPath[kSettingsPathSize];

int StrNICmpCharUpper(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint8_t x = OsCharUpper(uint8_t(a[i]));
    const uint8_t y = OsCharUpper(uint8_t(b[i]));
    // Stops at the first difference after upper-casing. A NUL reached in both strings ends the
    // comparison as equal before n characters.
    if (x != y) return x > y ? 1 : -1;
    if (x == 0) return 0;
  }
  return 0;
}

bool GetProgramFolder(char* buffer, size_t size) {
  if (!OsGetProgramPath(buffer, size)) return false;
  // A backslash is searched for first; a forward slash only when there is none. Ending the string
  // after the separator keeps it, and a path without either is left whole.
  char* lastSlash = std::strrchr(buffer, '\\');
  if (!lastSlash) lastSlash = std::strrchr(buffer, '/');
  if (lastSlash) lastSlash[1] = '\0';
  return true;
}

namespace {

// The options as last read from or written to the settings path; null until
// noted, or when there was no room to note them.
std::unique_ptr<ProfileState> g_profileBase;

bool Join(char* out, size_t size, const char* folder, const char* name) {
  const int written = std::snprintf(out, size, "%s%s", folder, name);
  // A negative result or a cut-off copy gives false. For example, with size 260 a 260-character
  // result does not fit, because the NUL needs one more byte.
  return written > 0 && size_t(written) < size;
}

}  // namespace

bool ChooseSettingsPath(const SettingsPlaces& places, bool (*fileExists)(const char* path), char* out,
                        size_t size) {
  char local[kSettingsPathSize] = "";
  const bool haveLocal =
      places.localAppData && Join(local, sizeof local, places.localAppData, "\\Talvero\\settings.xml");
  // Joining with an empty name copies local into out while still checking that it fits.
  if (haveLocal && fileExists(local)) return Join(out, size, local, "");
  char beside[kSettingsPathSize];
  if (!Join(beside, sizeof beside, places.programFolder, "settings.xml")) return false;
  const bool insideProgramFiles =
      places.programFiles &&
      StrNICmpCharUpper(places.programFolder, places.programFiles, std::strlen(places.programFiles)) == 0;
  // Beside the program wins when there is no local path, when its file already exists, or when the
  // program is not under the programs' folder.
  if (!haveLocal || fileExists(beside) || !insideProgramFiles) return Join(out, size, beside, "");
  return Join(out, size, local, "");
}

bool ChooseSettingsPathOfSystem() {
  char programFolder[kSettingsPathSize];
  // Without the program's folder the beside path becomes the bare name "settings.xml".
  if (!GetProgramFolder(programFolder, sizeof programFolder)) programFolder[0] = '\0';
  char localAppData[kSettingsPathSize];
  char programFiles[kSettingsPathSize];
  const bool haveLocal = OsGetFolderPath(kOsFolderLocalAppData, localAppData, sizeof localAppData);
  const bool haveProgramFiles = OsGetFolderPath(kOsFolderProgramFiles, programFiles, sizeof programFiles);
  const SettingsPlaces places = {haveLocal ? localAppData : nullptr, programFolder,
                                 haveProgramFiles ? programFiles : nullptr};
  return ChooseSettingsPath(places, OsFileExists, SettingsPath, sizeof SettingsPath);
}

bool WriteProfileAtExit(const char* path) {
  char folder[kSettingsPathSize];
  const size_t length = std::strlen(path);
  if (length == 0 || length >= sizeof folder) return false;
  std::memcpy(folder, path, length + 1);
  char* lastSlash = std::strrchr(folder, '\\');
  // Whichever separator lies last in the path marks the end of the folder.
  if (char* slash = std::strrchr(folder, '/'); slash > lastSlash) lastSlash = slash;
  if (lastSlash) {
    *lastSlash = '\0';
    // Only the last folder level is created. An empty folder, as for a path like "/x", skips the
    // check.
    if (folder[0] && !OsFolderExists(folder) && !OsCreateFolder(folder)) return false;
  }
  std::unique_ptr<ProfileState> mine(new (std::nothrow) ProfileState);
  // With no memory for a capture, the whole options are written instead of only the changes.
  if (!mine) return WriteProfileFile(path, Options) == 0;
  CaptureProfileState(Options, CurrentProfileCoreOptions(), *mine);
  // g_profileBase may be null here, when nothing was noted.
  return WriteChangedProfile(path, g_profileBase.get(), *mine) == 0;
}

void NoteProfileBase() {
  // An existing base is reused. A failed allocation leaves it null, so the later write at exit is
  // a whole one.
  if (!g_profileBase) g_profileBase.reset(new (std::nothrow) ProfileState);
  if (g_profileBase) CaptureProfileState(Options, CurrentProfileCoreOptions(), *g_profileBase);
}
