/*
 * Refuses a field the dialog cannot accept: a beep, an exclamation box with the product title,
 * then focus back on the field with its text selected. The integer readers check a parsed edit's
 * text against bounds and, when the text fails, show a range message built from a string resource
 * with both bounds inserted.
 */
#include "dialogs/controls/field_refusal.h"

#include <cstdio>

#include "dialogs/controls/parsed_edit.h"
#include "platform/ui/message_box.h"
#include "resources/resource_ids.h"
#include "services/messages/message_boxes.h"

namespace {

// The string-table entry with the two bounds put in.
void FormatRangeMessage(int32_t minimum, int32_t maximum, char* text, size_t size) {
  // If the resource cannot be loaded, the built-in pattern is used. If FormatMessage fails,
  // snprintf writes the same sentence, so text is filled in either case.
  char pattern[128];
  if (::LoadStringA(::GetModuleHandleA(nullptr), IDS_INTEGER_BETWEEN, pattern, sizeof pattern) <= 0)
    std::snprintf(pattern, sizeof pattern, "%s", "Please enter an integer between %1!d! and %2!d!.");
  // FORMAT_MESSAGE_ARGUMENT_ARRAY reads the inserts as pointer-sized values. With the built-in
  // pattern, bounds 1 and 254 give "Please enter an integer between 1 and 254."
  DWORD_PTR arguments[] = {static_cast<DWORD_PTR>(minimum), static_cast<DWORD_PTR>(maximum)};
  if (::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, pattern, 0, 0, text,
                       static_cast<DWORD>(size), reinterpret_cast<va_list*>(arguments)) == 0)
    std::snprintf(text, size, "Please enter an integer between %d and %d.", static_cast<int>(minimum),
                  static_cast<int>(maximum));
}

}  // namespace

// EM_SETSEL from 0 to -1 selects the whole text, so the next key typed replaces the refused value.
void RefuseField(HWND dialog, HWND field, const char* message) {
  MessageBeep(MB_OK);
  char caption[128];
  LoadProductTitle(caption, sizeof caption);
  ShowMessageBox(dialog, message, caption, MB_OK | MB_ICONEXCLAMATION);
  ::SetFocus(field);
  ::SendMessageA(field, EM_SETSEL, 0, -1);
}

void RefuseIntegerField(HWND dialog, HWND field, int32_t minimum, int32_t maximum) {
  char message[160];
  FormatRangeMessage(minimum, maximum, message, sizeof message);
  RefuseField(dialog, field, message);
}

bool ReadIntegerFieldOrRefuse(HWND dialog, const CParsedEdit& edit, int32_t minimum, int32_t maximum,
                              int32_t* value) {
  if (ReadParsedInteger(edit.WholeText().c_str(), minimum, maximum, value) == kFieldValue) return true;
  RefuseIntegerField(dialog, edit.m_hWnd, minimum, maximum);
  return false;
}

bool ReadIntegerFieldOrRefuse(HWND dialog, const CParsedEdit& edit, int32_t* value) {
  // The bounds are the edit's own rules. An edit built with 0 and 9 refuses "10" and names 0 and 9
  // in the message.
  return ReadIntegerFieldOrRefuse(dialog, edit, edit.Rules().minimum, edit.Rules().maximum, value);
}
