/*
 * Reads the settings profile, an XML file, into a COptions and a ProfileCoreOptions.
 * ReadProfileFile opens the file, wraps it in a FileStream and a CXmlReader, refuses text that
 * starts as UTF-16, and hands the reader to ProfileReader, which asks for each element in one
 * fixed order with optional lookups. Most fields change only when their element or attribute is
 * found; presence flags, the save format, the update mode and the lists are set whatever the file
 * holds. Errors travel as int codes thrown through ThrowXmlError and are caught once in
 * ReadProfileFile, which returns them, 0 meaning success.
 */
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "services/settings/settings_profile.h"
#include "core/base/global_options.h"
#include "core/numfmt/format_colors.h"
#include "files/errors/file_errors.h"
#include "files/stream/file_stream.h"
#include "files/xml/xml_reader.h"

namespace {

// A self-closed element reads as both a start and an end tag.
constexpr uint8_t kFindElement = kXmlClearAttributes | kXmlStartTag | kXmlEndTag | kXmlOptional;
// The longest text an Image element may have while it is read only to be dropped.
constexpr int32_t kImageTextLimit = 32767;

// Space and the characters from tab to carriage return: tab, line feed, vertical tab, form feed
// and carriage return.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads up to count integers separated by blanks into values, each stored
// as it is read; stops at the first text that is no number. Positions are
// free coordinates, so a text without numbers is no error: the values keep
// what they held.
void ScanIntegers(const char* text, int32_t* const* values, int count) {
  const char* p = text;
  for (int i = 0; i < count; ++i) {
    while (IsBlank(*p)) ++p;
    bool negative = false;
    // A sign is taken only right before a digit; a sign with no digit after it stops the scan.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Values already stored stay stored: "12 -5 x" with count 4 sets the first two and leaves the
    // last two as they were.
    if (*p < '0' || *p > '9') return;
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
      if (magnitude <= 0x80000000ll) magnitude = magnitude * 10 + (*p - '0');
    if (negative) magnitude = -magnitude;
    // E.g. "-2147483649" accumulates 2147483649, is negated and clamps to INT32_MIN.
    if (magnitude > INT32_MAX) magnitude = INT32_MAX;
    if (magnitude < INT32_MIN) magnitude = INT32_MIN;
    *values[i] = int32_t(magnitude);
  }
}

// Fills the given options and core from a reader positioned at the document's start; Read is meant
// to run once and throws on malformed input.
class ProfileReader {
 public:
  ProfileReader(CXmlReader* reader, COptions& options, ProfileCoreOptions& core)
      : r_(reader), o_(options), core_(core) {}

  void Read() {
    ReadDeclarations();
    // A document without a Profile element is refused.
    if (!Find("Profile")) ThrowXmlError(kFileXmlUnexpectedElement);
    // "<Profile/>" holds nothing: every lookup below finds its element
    // absent, as in an empty "<Profile></Profile>".
    const bool selfClosed = r_->tag.isEnd;
    ReadNumber("UndoLevel", &o_.UndoLevel, kMinUndoLevel, kMaxUndoLevel);
    ReadNumber("CopyLevel", &o_.CopyLevel, kMinCopyLevel, kMaxCopyLevel);
    ReadApplicationWindow();
    ReadComposerWindow();
    ReadToolWindow("CellFormatWindow", &o_.CellFormatRect, &o_.CellFormatPage, kMaxCellFormatPage,
                   &o_.CellFormatVisible);
    ReadToolWindow("WorksheetFormatWindow", &o_.WorksheetFormatRect, &o_.WorksheetFormatPage,
                   kMaxWorksheetFormatPage, &o_.WorksheetFormatVisible);
    o_.LockEdit = TakeElement("LockEdit");
    core_.addressingA1 = TakeElement("AddressingA1");
    o_.ShowFormulas = TakeElement("ShowFormulas");
    o_.HideCellMarkers = TakeElement("HideCellMarkers");
    o_.AutoFormatting = TakeElement("AutoFormatting");
    ReadNumber("AutoSave", &o_.AutoSave, 0, kMaxAutoMinutes);
    ReadNumber("AutoClose", &o_.AutoClose, 0, kMaxAutoMinutes);
    ReadNumber("WhenEnterPressed", &o_.WhenEnterPressed, 0, kMaxWhenEnterPressed);
    ReadNumber("Opacity", &o_.Opacity, 0, kMaxOpacity);
    ReadUpdateMode();
    ReadSaveFormat();
    ReadLocales();
    ReadFolder();
    ReadFont();
    ReadLists();
    // A self-closed Profile has no end tag to look for.
    if (!selfClosed) r_->FindElement(nullptr, "Profile", kXmlEndTag);
  }

 private:
  // The first declaration chooses how texts are decoded; any further ones
  // are passed over.
  void ReadDeclarations() {
    // Set before looking for a declaration, so a file without one decodes as UTF-8.
    r_->tag.encoding = kXmlEncodingUtf8;
    if (!Find("?xml")) return;
    if (r_->FindAttribute(nullptr, "encoding")) {
      const char* value = r_->AttributeValue();
      // Any other encoding name is Iso when it starts with "ISO-" or "iso-", e.g. "ISO-8859-1",
      // and Bytes otherwise, e.g. "ASCII".
      if (std::strcmp(value, "UTF-8") != 0 && std::strcmp(value, "utf-8") != 0)
        r_->tag.encoding = !std::strncmp(value, "ISO-", 4) || !std::strncmp(value, "iso-", 4)
                               ? kXmlEncodingIso
                               : kXmlEncodingBytes;
    }
    // Each further declaration is found and dropped until none is left.
    while (Find("?xml")) {
    }
  }

  // Whether the element starts here, its attributes then at hand. An end tag
  // of that name without its start is refused.
  bool Find(const char* name) {
    if (!r_->FindElement(nullptr, name, kFindElement)) return false;
    // A tag without content is refused.
    if (!r_->tag.hasContent) ThrowXmlError(kFileXmlUnexpectedElement);
    return true;
  }

  // Whether the element stands here; one written with content is passed
  // over to its end tag.
  bool TakeElement(const char* name) {
    if (!Find(name)) return false;
    // A self-closed element is already complete; one with content is skipped through its end tag.
    if (!r_->tag.isEnd) r_->SkipElement(nullptr, name);
    return true;
  }

  // The text of the element when it stands here; 60 when it is longer than
  // maximum.
  bool ReadElementText(const char* name, int32_t maximum) {
    // The element is looked for with kXmlPeek first, so an absent one returns false before any
    // reading.
    if (!r_->FindElement(nullptr, name, kFindElement | kXmlPeek)) return false;
    if (!r_->tag.hasContent) ThrowXmlError(kFileXmlUnexpectedElement);
    return r_->ReadElementText(nullptr, name, kXmlStartTag | kXmlEndTag, maximum);
  }

  void SkipRestOf(const char* name) {
    if (!r_->tag.isEnd) r_->SkipElement(nullptr, name);
  }

  void ReadNumber(const char* name, uint8_t* field, uint32_t lowest, uint32_t highest) {
    // The text is bounded by the reader's own limit; ParseUInt8 gets the bounds, and the field is
    // written through a local only after it returns.
    if (!ReadElementText(name, kXmlMaxCharacterData)) return;
    uint8_t value;
    r_->ParseUInt8(&value, lowest, highest, nullptr);
    *field = value;
  }

  void ReadFlagAttribute(const char* name, uint8_t* field) {
    if (!r_->FindAttribute(nullptr, name)) return;
    uint8_t value;
    r_->ReadBool(&value, r_->AttributeValue());
    *field = value;
  }

  // Without a Position attribute the rectangle keeps its values; the fifth integer is scanned only
  // when fifth is given.
  void ReadPosition(OptionsRect* rect, int32_t* fifth) {
    if (!r_->FindAttribute(nullptr, "Position")) return;
    int32_t* values[5] = {&rect->left, &rect->top, &rect->right, &rect->bottom, fifth};
    ScanIntegers(r_->AttributeValue(), values, fifth ? 5 : 4);
  }

  void ReadApplicationWindow() {
    if (!Find("ApplicationWindow")) return;
    if (r_->FindAttribute(nullptr, "Position")) {
      const char* position = r_->AttributeValue();
      // The keywords set only the show state, so a maximised or minimised frame keeps the
      // rectangle it held.
      if (std::strcmp(position, "Maximize") == 0) {
        o_.FrameShowState = kShowStateMaximized;
      } else if (std::strcmp(position, "Minimize") == 0) {
        o_.FrameShowState = kShowStateMinimized;
      } else {
        o_.FrameShowState = kShowStateRestored;
        ReadPosition(&o_.FrameRect, nullptr);
      }
    }
    ReadFlagAttribute("MaximizeDocWindow", &o_.MaximizeDocWindow);
    if (r_->tag.isEnd) return;
    // Bars of earlier versions, whose settings are no longer kept.
    static const char* const kBars[] = {"PrimaryToolbar", "SecondaryToolbar", "SearchToolbar", "Statusbar"};
    // Passes repeat until one finds no bar, so the bars may stand in any order or repeat; e.g.
    // Statusbar before PrimaryToolbar takes three passes.
    for (bool found = true; found;) {
      found = false;
      for (const char* bar : kBars)
        if (TakeElement(bar)) found = true;
    }
    // The window's end tag is found only after all bar elements are consumed.
    r_->FindElement(nullptr, "ApplicationWindow", kXmlEndTag);
  }

  void ReadComposerWindow() {
    if (!Find("ComposerWindow")) return;
    // The fifth integer is the composer's splitter.
    ReadPosition(&o_.ComposerRect, &o_.ComposerSplitter);
    ReadFlagAttribute("Visible", &o_.ComposerVisible);
    // Formulas kept by earlier versions are not restored.
    SkipRestOf("ComposerWindow");
  }

  void ReadToolWindow(const char* name, OptionsRect* rect, uint8_t* page, uint8_t maxPage, uint8_t* visible) {
    if (!Find(name)) return;
    ReadPosition(rect, nullptr);
    if (r_->FindAttribute(nullptr, "ActivePage")) {
      uint8_t value;
      // The page is parsed within 0 to maxPage.
      r_->ParseUInt8(&value, 0, maxPage, r_->AttributeValue());
      *page = value;
    }
    ReadFlagAttribute("Visible", visible);
    SkipRestOf(name);
  }

  // Files of earlier versions hold UpdateMode and FileFormat elements; where
  // one stands it decides.
  void ReadUpdateMode() {
    // The element's absence means manual updating, before any UpdateMode is looked at.
    core_.automaticUpdating = TakeElement("AutomaticUpdating") ? kUpdateAutomatic : kUpdateManual;
    if (!Find("UpdateMode")) return;
    // An UpdateMode without an Automatic attribute means automatic.
    uint8_t automatic = 1;
    ReadFlagAttribute("Automatic", &automatic);
    core_.automaticUpdating = automatic ? kUpdateAutomatic : kUpdateManual;
    SkipRestOf("UpdateMode");
  }

  void ReadSaveFormat() {
    // Absence of BinaryFileFormat means XML; a FileFormat without an Xml attribute also means XML.
    o_.SaveFormat = TakeElement("BinaryFileFormat") ? kSaveFormatBinary : kSaveFormatXml;
    if (!Find("FileFormat")) return;
    uint8_t xml = 1;
    ReadFlagAttribute("Xml", &xml);
    o_.SaveFormat = xml ? kSaveFormatXml : kSaveFormatBinary;
    SkipRestOf("FileFormat");
  }

  void ReadLocales() {
    if (!Find("Locales")) return;
    if (r_->FindAttribute(nullptr, "Region")) {
      uint8_t region;
      // The region is parsed within 0 to kMaxRegion.
      r_->ParseUInt8(&region, 0, kMaxRegion, r_->AttributeValue());
      o_.Region = region;
    }
    SkipRestOf("Locales");
  }

  // The text of an element into its slot; 60 when it is longer than the
  // slot holds.
  bool ReadSlotText(const char* name, char* slot, size_t size) {
    // One character is kept for the terminator: a slot of 64 takes at most 63.
    if (!ReadElementText(name, int32_t(size - 1))) return false;
    std::memcpy(slot, r_->text, std::strlen(r_->text) + 1);
    return true;
  }

  void ReadFolder() { ReadSlotText("Folder", o_.Folder, sizeof o_.Folder); }

  void ReadFont() {
    if (!Find("Font")) return;
    if (r_->FindAttribute(nullptr, "Name")) {
      // Decoded into the reader's text, at most one character short of the face name's size; a
      // negative length is an error.
      const int32_t length = r_->DecodeAttributeText(int32_t(kFaceNameSize - 1));
      if (length < 0) ThrowXmlError(kFileXmlBadAttribute);
      // The whole face name is zeroed first, so the shorter name is terminated and no old bytes
      // remain after it.
      std::memset(o_.DefaultFont.faceName, 0, kFaceNameSize);
      std::memcpy(o_.DefaultFont.faceName, r_->text, size_t(length));
    }
    if (r_->FindAttribute(nullptr, "Color")) {
      uint32_t colour;
      // An unknown colour name is an error rather than a colour left unchanged.
      if (!ParseColorName(r_->AttributeValue(), &colour)) ThrowXmlError(kFileXmlBadAttribute);
      o_.FontColor = colour;
      o_.FontColorSet = 1;
    }
    SkipRestOf("Font");
  }

  // The next element of a list that already holds `count` of at most
  // `bound` entries; 57 when the list is full.
  bool NextEntry(const char* name, uint8_t count, int bound) {
    if (!r_->FindElement(nullptr, name, kFindElement | kXmlPeek)) return false;
    if (!r_->tag.hasContent) ThrowXmlError(kFileXmlUnexpectedElement);
    // A list entry beyond bound is an error, not silently dropped.
    if (count >= bound) ThrowXmlError(kFileXmlUnexpectedElement);
    return true;
  }

  void ReadLists() {
    // Lists are read into the storage the options point at; without it there is nowhere to put
    // them.
    if (!o_.Lists) ThrowXmlError(kFileXmlOutOfMemory);
    ProfileLists& l = *o_.Lists;
    // Each count is reset, so the file's list replaces the one held; slots past the new count keep
    // old texts that no comparison looks at.
    l.userFormatCount = 0;
    while (NextEntry("UserNumericFormat", l.userFormatCount, kUserFormatCount)) {
      // The start tag is consumed here, so Name and Pattern are read inside the entry.
      r_->FindElement(nullptr, "UserNumericFormat", kXmlStartTag | kXmlEndTag);
      const int i = l.userFormatCount;
      // Cleared so that a self-closed entry, or one missing Name or Pattern, holds empty texts.
      l.userFormatNames[i][0] = l.userFormatPatterns[i][0] = 0;
      if (!r_->tag.isEnd) {
        ReadSlotText("Name", l.userFormatNames[i], kUserFormatTextSize);
        ReadSlotText("Pattern", l.userFormatPatterns[i], kUserFormatTextSize);
        r_->FindElement(nullptr, "UserNumericFormat", kXmlEndTag);
      }
      ++l.userFormatCount;
    }
    l.bookmarkCount = 0;
    // The count rises only when a text was read.
    while (NextEntry("Bookmark", l.bookmarkCount, kBookmarkCount))
      if (ReadSlotText("Bookmark", l.bookmarks[l.bookmarkCount], kProfilePathSize)) ++l.bookmarkCount;
    // Pictures kept by earlier versions.
    while (ReadElementText("Image", kImageTextLimit)) {
    }
    l.recentCellTextCount = 0;
    // Read after the skipped Image elements, in the file's fixed order.
    while (NextEntry("RecentCellData", l.recentCellTextCount, kRecentCellTextCount))
      if (ReadSlotText("RecentCellData", l.recentCellTexts[l.recentCellTextCount], kRecentCellTextSize))
        ++l.recentCellTextCount;
    l.recentFileCount = 0;
    while (NextEntry("RecentFile", l.recentFileCount, kRecentFileCount))
      if (ReadSlotText("RecentFile", l.recentFiles[l.recentFileCount], kProfilePathSize)) ++l.recentFileCount;
  }

  CXmlReader* r_;
  COptions& o_;
  ProfileCoreOptions& core_;
};

}  // namespace

// The current values of the program's global core options.
ProfileCoreOptions CurrentProfileCoreOptions() { return ProfileCoreOptions{AddressingA1, AutomaticUpdating}; }

// The core options are seeded from the globals, so a read that fails before reaching them writes
// the globals back unchanged.
uint8_t ReadProfileFile(const char* path, COptions& options) {
  ProfileCoreOptions core = CurrentProfileCoreOptions();
  const uint8_t code = ReadProfileFile(path, options, core);
  AddressingA1 = core.addressingA1;
  AutomaticUpdating = core.automaticUpdating;
  return code;
}

uint8_t ReadProfileFile(const char* path, COptions& options, ProfileCoreOptions& core) {
  std::FILE* file = std::fopen(path, "rb");
  // Fails before anything else is allocated, with nothing to close.
  if (!file) return kFileCannotOpenForReading;
  std::unique_ptr<CXmlReader> reader(new (std::nothrow) CXmlReader);
  // The file is closed here, since the normal path that closes it is never reached.
  if (!reader) {
    std::fclose(file);
    return kFileOutOfMemory;
  }
  FileStream stream;
  stream.Reset();
  stream.Attach(file);
  reader->Reset();
  reader->source.stream = &stream;
  uint8_t code = 0;
  try {
    // Peeked, not consumed, so the byte is still there when the three-byte match below checks it.
    const uint8_t first = reader->source.PeekByte();
    // UTF-16 text starts with its byte-order mark.
    if (first == 0xFE || first == 0xFF) ThrowXmlError(kFileOnlyUtf8);
    // The three bytes matched here are passed over before the XML is read.
    if (reader->source.MatchLiteral("\xEF\xBB\xBF", 3))
      for (int i = 0; i < 3; ++i) reader->source.NextByte();
    ProfileReader(reader.get(), options, core).Read();
    // Stream errors do not throw, so they are checked once the whole profile has been read.
    if (stream.HasError()) code = kFileReadError;
  } catch (int thrown) {
    // The thrown int is the error code; any other exception type leaves this function.
    code = uint8_t(thrown);
  }
  // The stream lets go of what it holds before its file is closed, on success and on error alike.
  stream.ReleaseCrypto();
  std::fclose(file);
  return code;
}
