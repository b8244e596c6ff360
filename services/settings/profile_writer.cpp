/*
 * Writes the settings profile as a UTF-8 XML document, using a CXmlReader as the writer over a
 * FileStream attached to a file opened for binary writing. WriteProfileFile opens the file and
 * sets up the stream and writer. WriteBody then writes the declaration and the Profile root, and
 * calls the helpers for numbers, flags, window placements, the font and the lists in a fixed
 * order. An int thrown while writing becomes the return code. A stream error or a failed fclose
 * counts as a write error only when no earlier code was set.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "services/settings/settings_profile.h"
#include "core/base/global_options.h"
#include "files/errors/file_errors.h"
#include "files/stream/file_stream.h"
#include "files/xml/xml_reader.h"

namespace {

const char* YesNo(uint8_t flag) { return flag ? "Yes" : "No"; }

// The text escaped for an attribute value, in the writer's text buffer.
const char* Escaped(CXmlReader* w, const char* text) {
  // A negative result from EscapeText stops the whole write by way of ThrowXmlError with
  // kFileXmlBadData. On success the escaped text is read from the writer's own text buffer, so
  // WriteFont copies it into its attribute string straight away.
  if (w->EscapeText(text, std::strlen(text)) < 0) ThrowXmlError(kFileXmlBadData);
  return w->text;
}

void WriteNumberElement(CXmlReader* w, const char* name, int value) {
  char text[16];
  // Sixteen bytes hold any int: the longest, "-2147483648", takes 11 characters plus the NUL.
  std::snprintf(text, sizeof text, "%d", value);
  w->WriteTextElement(name, text, 1, 1);
}

void WriteFlag(CXmlReader* w, const char* name, uint8_t flag) {
  // Only a set flag writes its empty element, so its presence alone carries the value and a
  // cleared flag writes nothing.
  if (flag) w->WriteElement(name, nullptr, kXmlWriteEmpty, 1, 1);
}

void WriteWindows(CXmlReader* w, const COptions& o) {
  // 160 bytes cover the longest attribute string built below. Four ints of at most 11 characters
  // each in Position make 58 bytes. MaximizeDocWindow adds 24, and ActivePage with Visible add at
  // most 31, so the strcat never runs past the array.
  char attributes[160];
  const OptionsRect& f = o.FrameRect;
  // A maximized or minimized frame writes a word in place of its rectangle, so FrameRect is not
  // saved in those states.
  if (o.FrameShowState == kShowStateMaximized)
    std::snprintf(attributes, sizeof attributes, "Position=\"Maximize\"");
  else if (o.FrameShowState == kShowStateMinimized)
    std::snprintf(attributes, sizeof attributes, "Position=\"Minimize\"");
  else
    std::snprintf(attributes, sizeof attributes, "Position=\"%d %d %d %d\"", int(f.left), int(f.top),
                  int(f.right), int(f.bottom));
  // Written either way: the reader changes the option only when the
  // attribute is there, so a cleared option left out would not survive.
  std::strcat(attributes, o.MaximizeDocWindow ? " MaximizeDocWindow=\"Yes\"" : " MaximizeDocWindow=\"No\"");
  w->WriteElement("ApplicationWindow", attributes, kXmlWriteEmpty, 1, 1);

  const OptionsRect& c = o.ComposerRect;
  // The composer's Position has a fifth number, the splitter, after the four rectangle edges.
  std::snprintf(attributes, sizeof attributes, "Position=\"%d %d %d %d %d\" Visible=\"%s\"", int(c.left),
                int(c.top), int(c.right), int(c.bottom), int(o.ComposerSplitter), YesNo(o.ComposerVisible));
  w->WriteElement("ComposerWindow", attributes, kXmlWriteEmpty, 1, 1);

  // Each entry refers to the option's rectangle instead of copying it. The array lives only
  // through the loop, while o is still in scope.
  struct ToolWindow { const char* name; const OptionsRect& rect; uint8_t page; uint8_t visible; };
  const ToolWindow toolWindows[] = {
      {"CellFormatWindow", o.CellFormatRect, o.CellFormatPage, o.CellFormatVisible},
      {"WorksheetFormatWindow", o.WorksheetFormatRect, o.WorksheetFormatPage, o.WorksheetFormatVisible},
  };
  // Both tool windows share one attribute layout, so each is written by the same format call.
  for (const ToolWindow& t : toolWindows) {
    std::snprintf(attributes, sizeof attributes, "Position=\"%d %d %d %d\" ActivePage=\"%d\" Visible=\"%s\"",
                  int(t.rect.left), int(t.rect.top), int(t.rect.right), int(t.rect.bottom), int(t.page),
                  YesNo(t.visible));
    w->WriteElement(t.name, attributes, kXmlWriteEmpty, 1, 1);
  }
}

void WriteFont(CXmlReader* w, const COptions& o) {
  char attributes[kXmlTextSize + 32];
  // An empty face is written too: left out, the next start would keep the
  // default face instead.
  char face[kFaceNameSize];
  // The face slot is copied and its last byte forced to NUL, so a slot filled to its end still
  // gives a terminated string of at most kFaceNameSize - 1 characters.
  std::memcpy(face, o.DefaultFont.faceName, kFaceNameSize);
  face[kFaceNameSize - 1] = 0;
  std::snprintf(attributes, sizeof attributes, "Name=\"%s\"", Escaped(w, face));
  if (o.FontColorSet) {
    const size_t used = std::strlen(attributes);
    // The colour's bytes are taken from low to high into the six hex digits. For example,
    // 0x00336699 gives Color="#996633". The call appends after the Name attribute and is bounded
    // by the room left.
    std::snprintf(attributes + used, sizeof attributes - used, " Color=\"#%02X%02X%02X\"",
                  unsigned(o.FontColor & 0xFF), unsigned(o.FontColor >> 8 & 0xFF),
                  unsigned(o.FontColor >> 16 & 0xFF));
  }
  w->WriteElement("Font", attributes, kXmlWriteEmpty, 1, 1);
}

// A list text: its slot may have lost its terminator only through a fault
// elsewhere, so the copy is cut at the slot's end.
void WriteSlotText(CXmlReader* w, const char* name, const char* slot, size_t size, int indent) {
  // strnlen looks at no more than size - 1 bytes, so at most size - 1 characters are written even
  // when the slot has no terminator.
  const size_t length = strnlen(slot, size - 1);
  // The start tag, the text and the end tag go as three calls, so the text passes through
  // WriteText with its measured length instead of being read up to a NUL.
  w->WriteElement(name, nullptr, kXmlWriteStart, indent, 0);
  w->WriteText(slot, length, true);
  w->WriteElement(name, nullptr, kXmlWriteEnd, 0, 1);
}

void WriteLists(CXmlReader* w, const ProfileLists& l) {
  // Each count is clamped to its array's slot count, so a larger count writes only the slots there
  // are, and a count of zero or less writes nothing.
  const int formats = std::min<int>(l.userFormatCount, kUserFormatCount);
  for (int i = 0; i < formats; ++i) {
    w->WriteElement("UserNumericFormat", nullptr, kXmlWriteStart, 1, 1);
    WriteSlotText(w, "Name", l.userFormatNames[i], kUserFormatTextSize, 2);
    WriteSlotText(w, "Pattern", l.userFormatPatterns[i], kUserFormatTextSize, 2);
    w->WriteElement("UserNumericFormat", nullptr, kXmlWriteEnd, 1, 1);
  }
  const int bookmarks = std::min<int>(l.bookmarkCount, kBookmarkCount);
  for (int i = 0; i < bookmarks; ++i) WriteSlotText(w, "Bookmark", l.bookmarks[i], kProfilePathSize, 1);
  const int cellTexts = std::min<int>(l.recentCellTextCount, kRecentCellTextCount);
  for (int i = 0; i < cellTexts; ++i)
    WriteSlotText(w, "RecentCellData", l.recentCellTexts[i], kRecentCellTextSize, 1);
  const int files = std::min<int>(l.recentFileCount, kRecentFileCount);
  for (int i = 0; i < files; ++i) WriteSlotText(w, "RecentFile", l.recentFiles[i], kProfilePathSize, 1);
}

void WriteBody(CXmlReader* w, const COptions& o, const ProfileCoreOptions& core) {
  // The declaration is written raw before the root element. The UTF-8 it names matches the
  // encoding WriteProfileFile sets on the writer.
  w->WriteRaw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n");
  w->WriteElement("Profile", nullptr, kXmlWriteStart, 0, 1);
  WriteNumberElement(w, "UndoLevel", o.UndoLevel);
  WriteNumberElement(w, "CopyLevel", o.CopyLevel);
  WriteWindows(w, o);
  WriteFlag(w, "LockEdit", o.LockEdit);
  WriteFlag(w, "AddressingA1", core.addressingA1);
  WriteFlag(w, "ShowFormulas", o.ShowFormulas);
  WriteFlag(w, "HideCellMarkers", o.HideCellMarkers);
  WriteFlag(w, "AutoFormatting", o.AutoFormatting);
  WriteNumberElement(w, "AutoSave", o.AutoSave);
  WriteNumberElement(w, "AutoClose", o.AutoClose);
  WriteNumberElement(w, "WhenEnterPressed", o.WhenEnterPressed);
  WriteNumberElement(w, "Opacity", o.Opacity);
  // Only the mode kUpdateAutomatic writes this flag; any other recalculation mode writes no
  // element.
  WriteFlag(w, "AutomaticUpdating", core.automaticUpdating == kUpdateAutomatic);
  // A save format no profile has set yet acts as the binary one.
  WriteFlag(w, "BinaryFileFormat", o.SaveFormat != kSaveFormatXml);
  char region[24];
  // "Region=\"\"" plus an int of at most 11 characters and the NUL fits in 24 bytes.
  std::snprintf(region, sizeof region, "Region=\"%d\"", int(o.Region));
  w->WriteElement("Locales", region, kXmlWriteEmpty, 1, 1);
  // An empty folder is still written, as an empty element, so its absence in the options is
  // recorded too.
  if (o.Folder[0])
    WriteSlotText(w, "Folder", o.Folder, kFolderSize, 1);
  else
    w->WriteElement("Folder", nullptr, kXmlWriteEmpty, 1, 1);
  WriteFont(w, o);
  // Lists may be null, and then no list element is written at all.
  if (o.Lists) WriteLists(w, *o.Lists);
  w->WriteElement("Profile", nullptr, kXmlWriteEnd, 0, 1);
}

}  // namespace

uint8_t WriteProfileFile(const char* path, const COptions& options) {
  // Takes the core's two options as the process has them now.
  return WriteProfileFile(path, options, CurrentProfileCoreOptions());
}

uint8_t WriteProfileFile(const char* path, const COptions& options, const ProfileCoreOptions& core) {
  // "wb" truncates an existing profile before anything is written.
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return kFileCannotOpenForWriting;
  std::unique_ptr<CXmlReader> writer(new (std::nothrow) CXmlReader);
  // Without a writer the file, already opened and truncated, is closed before returning.
  if (!writer) {
    std::fclose(file);
    return kFileOutOfMemory;
  }
  FileStream stream;
  // The stream is reset before the file is attached, and the writer is reset before its source is
  // pointed at the stream, so neither keeps state from an earlier use.
  stream.Reset();
  stream.Attach(file);
  writer->Reset();
  writer->source.stream = &stream;
  writer->tag.encoding = kXmlEncodingUtf8;
  uint8_t code = 0;
  try {
    WriteBody(writer.get(), options, core);
  } catch (int thrown) {
    // The thrown int is narrowed to the uint8_t error code.
    code = uint8_t(thrown);
  }
  // A code thrown while writing takes precedence over a stream error found afterwards.
  if (stream.HasError() && code == 0) code = kFileWriteError;
  stream.ReleaseCrypto();
  // fclose runs on every path past the open. Its failure counts as a write error, since buffered
  // data may have failed to reach the file then.
  if (std::fclose(file) != 0 && code == 0) code = kFileWriteError;
  return code;
}
