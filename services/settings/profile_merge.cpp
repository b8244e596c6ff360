/*
 * Merges the settings profile so that only the options this copy changed are written.
 * CaptureProfileState snapshots options, lists and core values as a ProfileState whose options
 * point at its own lists. WriteChangedProfile reads the file as it is now into a third state, lets
 * Merge copy over each option, window placement and list that differs between the base snapshot
 * and mine, and writes the result, or writes nothing when no difference was found. When there is
 * no base, no file or no readable file, mine is written whole.
 */
#include "services/settings/profile_merge.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "platform/os_files.h"

namespace {

bool SameRect(const OptionsRect& a, const OptionsRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// strncmp stops at the first terminator, so bytes after a text's end never make two texts differ.
bool SameText(const char* a, const char* b, size_t size) { return std::strncmp(a, b, size) == 0; }

bool SameFont(const FontRecord& a, const FontRecord& b) {
  return SameText(a.faceName, b.faceName, kFaceNameSize) && a.family == b.family && a.size == b.size &&
         a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
         a.strikeOut == b.strikeOut && a.charSet == b.charSet;
}

// A list of count slots of size characters each, counts compared first.
template <size_t kSize>
bool SameSlots(uint8_t countA, const char (*a)[kSize], uint8_t countB, const char (*b)[kSize]) {
  // Slots past the count are never compared, so stale texts left in them do not count as changes.
  if (countA != countB) return false;
  for (int i = 0; i < countA; ++i)
    if (!SameText(a[i], b[i], kSize)) return false;
  return true;
}

template <size_t kSize>
void CopySlots(uint8_t count, const char (*from)[kSize], char (*to)[kSize]) {
  // Only the first count slots are copied; the destination's later slots keep whatever they held.
  std::memcpy(to, from, size_t(count) * kSize);
}

// Takes mine's value into theirs where mine changed it; counts the change.
class Merge {
 public:
  // Holds references only: the three states must outlive the Merge.
  Merge(const ProfileState& base, const ProfileState& mine, ProfileState& theirs)
      : base_(base), mine_(mine), theirs_(theirs) {}

  // Compares base with mine, never with theirs: e.g. base 10, mine 20, theirs 30 gives theirs 20;
  // base 10, mine 10, theirs 30 leaves 30.
  template <typename T>
  void Field(T COptions::*field) {
    if (base_.options.*field == mine_.options.*field) return;
    theirs_.options.*field = mine_.options.*field;
    ++changes_;
  }

  void Run() {
    const COptions& b = base_.options;
    const COptions& m = mine_.options;
    COptions& t = theirs_.options;
    // Every single-byte option merged one by one; an option left out of this list is never taken
    // from mine.
    for (uint8_t COptions::*field :
         {&COptions::MaximizeDocWindow, &COptions::LockEdit, &COptions::ShowFormulas, &COptions::HideCellMarkers,
          &COptions::AutoFormatting, &COptions::UndoLevel, &COptions::CopyLevel, &COptions::SaveFormat,
          &COptions::Region, &COptions::WhenEnterPressed, &COptions::Opacity, &COptions::AutoSave,
          &COptions::AutoClose})
      Field(field);
    if (!SameFont(b.DefaultFont, m.DefaultFont)) Take(t.DefaultFont, m.DefaultFont);
    // The colour itself counts only while mine has one set; a change of the set flag alone still
    // takes both the flag and the colour.
    if (b.FontColorSet != m.FontColorSet || (m.FontColorSet && b.FontColor != m.FontColor)) {
      t.FontColorSet = m.FontColorSet;
      Take(t.FontColor, m.FontColor);
    }
    // Compared up to the folder text's end, then taken whole.
    if (!SameText(b.Folder, m.Folder, kFolderSize)) Take(t.Folder, m.Folder);
    // A window's placement is its rectangle, page and visibility together.
    // The composer's splitter is set inside the window and stands apart: a
    // copy whose user moved only the splitter must not put back the
    // rectangle it started with over the one another copy wrote.
    if (b.ComposerVisible != m.ComposerVisible || !SameRect(b.ComposerRect, m.ComposerRect)) {
      t.ComposerVisible = m.ComposerVisible;
      Take(t.ComposerRect, m.ComposerRect);
    }
    Field(&COptions::ComposerSplitter);
    if (b.CellFormatVisible != m.CellFormatVisible || b.CellFormatPage != m.CellFormatPage ||
        !SameRect(b.CellFormatRect, m.CellFormatRect)) {
      t.CellFormatVisible = m.CellFormatVisible;
      t.CellFormatPage = m.CellFormatPage;
      Take(t.CellFormatRect, m.CellFormatRect);
    }
    if (b.WorksheetFormatVisible != m.WorksheetFormatVisible || b.WorksheetFormatPage != m.WorksheetFormatPage ||
        !SameRect(b.WorksheetFormatRect, m.WorksheetFormatRect)) {
      t.WorksheetFormatVisible = m.WorksheetFormatVisible;
      t.WorksheetFormatPage = m.WorksheetFormatPage;
      Take(t.WorksheetFormatRect, m.WorksheetFormatRect);
    }
    // The frame's show state and rectangle go over together, as the tool windows' placements above
    // do.
    if (b.FrameShowState != m.FrameShowState || !SameRect(b.FrameRect, m.FrameRect)) {
      t.FrameShowState = m.FrameShowState;
      Take(t.FrameRect, m.FrameRect);
    }
    Lists();
    // The core options are compared one by one, like the options, and each counts as one change.
    if (base_.core.addressingA1 != mine_.core.addressingA1) Take(theirs_.core.addressingA1, mine_.core.addressingA1);
    if (base_.core.automaticUpdating != mine_.core.automaticUpdating)
      Take(theirs_.core.automaticUpdating, mine_.core.automaticUpdating);
  }

  int Changes() const { return changes_; }

 private:
  template <typename T>
  void Take(T& to, const T& from) {
    std::memcpy(&to, &from, sizeof(T));
    ++changes_;
  }

  void Lists() {
    const ProfileLists& b = base_.lists;
    const ProfileLists& m = mine_.lists;
    ProfileLists& t = theirs_.lists;
    // Names and patterns are one list: a change in either replaces count, names and patterns
    // together, counted once.
    if (!SameSlots(b.userFormatCount, b.userFormatNames, m.userFormatCount, m.userFormatNames) ||
        !SameSlots(b.userFormatCount, b.userFormatPatterns, m.userFormatCount, m.userFormatPatterns)) {
      t.userFormatCount = m.userFormatCount;
      CopySlots(m.userFormatCount, m.userFormatNames, t.userFormatNames);
      CopySlots(m.userFormatCount, m.userFormatPatterns, t.userFormatPatterns);
      ++changes_;
    }
    List(b.bookmarkCount, b.bookmarks, m.bookmarkCount, m.bookmarks, t.bookmarkCount, t.bookmarks);
    List(b.recentFileCount, b.recentFiles, m.recentFileCount, m.recentFiles, t.recentFileCount, t.recentFiles);
    List(b.recentCellTextCount, b.recentCellTexts, m.recentCellTextCount, m.recentCellTexts, t.recentCellTextCount,
         t.recentCellTexts);
  }

  // One list of texts, taken whole where mine changed any of it.
  template <size_t kSize>
  void List(uint8_t baseCount, const char (*base)[kSize], uint8_t mineCount, const char (*mine)[kSize],
            uint8_t& theirCount, char (*theirs)[kSize]) {
    if (SameSlots(baseCount, base, mineCount, mine)) return;
    theirCount = mineCount;
    CopySlots(mineCount, mine, theirs);
    ++changes_;
  }

  const ProfileState& base_;
  const ProfileState& mine_;
  ProfileState& theirs_;
  // Incremented by Field, Take, the user-format block and List; zero means mine changed nothing.
  int changes_ = 0;
};

}  // namespace

void CaptureProfileState(const COptions& options, const ProfileCoreOptions& core, ProfileState& state) {
  state.options = options;
  // The copy would still point at the source's lists, so it is redirected to the state's own
  // before they are filled.
  state.options.Lists = &state.lists;
  if (options.Lists != nullptr) state.lists = *options.Lists;
  else std::memset(&state.lists, 0, sizeof state.lists);
  state.core = core;
}

// Only theirs is written; base and mine are left as they are.
int MergeChangedOptions(const ProfileState& base, const ProfileState& mine, ProfileState& theirs) {
  Merge merge(base, mine, theirs);
  merge.Run();
  return merge.Changes();
}

uint8_t WriteChangedProfile(const char* path, const ProfileState* base, const ProfileState& mine) {
  // Without a base there is nothing to tell changes from, so mine is written whole; the same holds
  // when there is no file.
  if (base != nullptr && OsFileExists(path)) {
    std::unique_ptr<ProfileState> theirs(new (std::nothrow) ProfileState);
    if (theirs) {
      // What the file leaves out keeps mine's values.
      CaptureProfileState(mine.options, mine.core, *theirs);
      // theirs' options point at theirs' own lists after the capture, so the file's lists are read
      // into them; a read error falls through to writing mine whole.
      if (ReadProfileFile(path, theirs->options, theirs->core) == 0) {
        // Mine changed nothing, so the file is left untouched and success is returned.
        if (MergeChangedOptions(*base, mine, *theirs) == 0) return 0;
        return WriteProfileFile(path, theirs->options, theirs->core);
      }
    }
  }
  // Also reached when the third state cannot be allocated.
  return WriteProfileFile(path, mine.options, mine.core);
}
