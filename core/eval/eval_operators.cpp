/*
 * Evaluates operators on EvalState's operand stack, where the top slot holds the operator and its
 * operands lie just below it. ApplyOperator checks the depth and dispatches to a function call, a
 * unary operator or a binary operator. Each operator writes its result into its leftmost operand's
 * slot and drops operandTop to that slot. Ranges and arrays under operators up to kOpPower go to
 * BroadcastArrays instead. Text slots own strings in a pool and array slots own saved chains, so
 * each operator disowns its operands before writing a result, and a refused call trims both stacks
 * back to what the slots below it own.
 */
#include <cmath>
#include <cstring>

#include "core/formula/builtin_function_table.h"
#include "core/numfmt/double_to_text.h"
#include "core/base/error_code.h"
#include "core/eval/read_plain_cell.h"
#include "core/formula/eval_state.h"
#include "core/base/result_check.h"
#include "core/base/text_compare.h"

namespace {

// When both sides carry errors, the numerically larger code wins, so the result does not depend on
// operand order.
uint32_t LargerError(uint32_t a, uint32_t b) { return a > b ? a : b; }

bool IsRangeOrArray(uint32_t kind) { return kind == kEvalRange || kind == kEvalArray; }
// An empty value counts as a number, so arithmetic and comparison read its number field.
bool IsNumeric(uint32_t kind) { return kind == kEvalNumber || kind == kEvalEmpty; }

// A number result: an error stops the computation, a number the result
// check refuses becomes "#NUM!".
void SetNumberResult(EvalValue& value, double number, uint32_t error) {
  value.Clear();
  value.kind = kEvalNumber;
  if (error == kErrorNone && IsBadNumber(number)) error = kErrorNum;
  value.error = error;
  // The number is zeroed whenever there is an error, so the slot never keeps a value beside its
  // error.
  value.number = error == kErrorNone ? number : 0.0;
}

// A binary arithmetic operator's result; an error already given stops the
// division and the power, and any other operator is "#VALUE!".
double ArithmeticResult(uint32_t op, double a, double b, uint32_t* error) {
  switch (op) {
    case kOpPlus:
      return a + b;
    case kOpMinus:
      return a - b;
    case kOpMultiply:
      return a * b;
    case kOpDivide:
      // An operand's error already in *error outranks #DIV/0!, so an erroneous divisor of 0 keeps
      // its own error.
      if (*error == kErrorNone && b == 0.0) *error = kErrorDivZero;
      return *error == kErrorNone ? a / b : 0.0;
    case kOpPower:
      return *error == kErrorNone ? std::pow(a, b) : 0.0;
    // LargerError is used rather than overwriting, so an existing larger error code survives.
    default:
      *error = LargerError(*error, kErrorValue);
      return 0.0;
  }
}

}  // namespace

void EvalState::ApplyOperator() {
  // Slot 0 is never an operand. A unary operator needs operandTop of at least 2 (operand,
  // operator), and a binary one needs at least 3: with operandTop 3, slots 1 and 2 are the
  // operands and slot 3 is the operator.
  if (operandTop == 0 || operandTop >= kStackSlots) {
    status = kEvalStatusSyntax;
    return;
  }
  const uint32_t op = operands[operandTop].kind;
  if (op == kEvalFunctionCall) {
    ApplyCall();
  } else if (op == kOpUnaryMinus || op == kOpPercent) {
    if (operandTop < 2)
      status = kEvalStatusSyntax;
    else
      ApplyUnary(op);
  } else if (IsOperatorKind(op)) {
    if (operandTop < 3)
      status = kEvalStatusSyntax;
    else
      ApplyBinary(op);
  } else {
    status = kEvalStatusSyntax;
  }
}

void EvalState::ApplyCall() {
  const EvalValue& call = operands[operandTop];
  const uint16_t first = call.firstArgument;
  // The first argument must lie between slot 1 and the top, and the function index must fall
  // within the table.
  if (first == 0 || first > operandTop || call.functionIndex >= BuiltinFunctionCount()) {
    status = kEvalStatusSyntax;
    return;
  }
  FunctionHandler handler = BuiltinFunctionTable[call.functionIndex].handler;
  // A table entry without a handler still runs, through FnNotImplemented, so the call leaves a
  // result.
  if (!handler) handler = FnNotImplemented;
  RunHandler(handler, first);
  KeepCallResultOnTop(first);
}

// Example: slot 1 holds text, slot 2 a number, and the call starts at 3, so textsBelow is 1 and
// strings pop until one is left. Slot first then holds an empty value with kErrorMemory, and it
// becomes the top.
void EvalState::TakeBackRefusedCall(uint16_t first) {
  // Each text slot below the call owns one pool string and each array slot
  // one chain; whatever lies above those is the call's.
  uint16_t textsBelow = 0;
  uint32_t arraysBelow = 0;
  for (uint16_t i = 1; i < first && i < kStackSlots; ++i) {
    if (operands[i].kind == kEvalText) ++textsBelow;
    if (operands[i].kind == kEvalArray) ++arraysBelow;
  }
  while (strings.Count() > textsBelow) strings.Pop();
  while (arrays.SavedCount() > arraysBelow) arrays.ReleaseChain(arrays.PopChain());
  for (uint16_t i = first; i <= operandTop && i < kStackSlots; ++i) operands[i].Clear();
  EvalValue& result = operands[first];
  result.kind = kEvalEmpty;
  result.error = kErrorMemory;
  operandTop = first;
}

// Example: with operandTop 7 and first 4, three values are released and the top becomes 4.
void EvalState::ReleaseAboveCallResult(uint16_t first) {
  // A handler leaves its result in the first argument's slot; whatever it
  // left above is released so that the stacks stay in step.
  if (operandTop < first) {
    status = kEvalStatusSyntax;
  } else {
    ReleaseValues(operandTop, static_cast<uint16_t>(operandTop - first));
    operandTop = first;
  }
}

void EvalState::ApplyUnary(uint32_t op) {
  const uint16_t slot = static_cast<uint16_t>(operandTop - 1);
  EvalValue& value = operands[slot];
  if (IsRangeOrArray(value.kind)) {
    const uint8_t flags[1] = {1};
    // An operator reads every element whatever the values, and no cell else.
    PendingGather::WalkScope walk(pendingGather);
    BroadcastArrays(flags, slot);
    return;
  }
  // Conversion happens before the kind check, so a text that TextToNumber converts counts as
  // numeric.
  ResolveOperand(slot);
  TextToNumber(slot);
  uint32_t error = value.error;
  if (error == kErrorNone && !IsNumeric(value.kind)) error = kErrorValue;
  const double x = value.number;
  // x is copied before the slot is disowned, because SetNumberResult then clears that same slot.
  // Percent divides by 100, so 50 gives 0.5.
  DisownSlot(slot);
  // 0 - x rather than -x: an empty or zero operand must not give "-0".
  SetNumberResult(value, op == kOpUnaryMinus ? 0.0 - x : x / 100.0, error);
  operandTop = slot;
}

void EvalState::ApplyBinary(uint32_t op) {
  const uint16_t left = static_cast<uint16_t>(operandTop - 2);
  const uint16_t right = static_cast<uint16_t>(operandTop - 1);
  // Only operators whose kind is at most kOpPower broadcast; the others take ranges and arrays as
  // they are.
  if (op <= kOpPower && (IsRangeOrArray(operands[left].kind) || IsRangeOrArray(operands[right].kind))) {
    const uint8_t flags[2] = {IsRangeOrArray(operands[left].kind) ? uint8_t(1) : uint8_t(0),
                              IsRangeOrArray(operands[right].kind) ? uint8_t(1) : uint8_t(0)};
    // flags marks which of the two operands are ranges or arrays; for example, a number minus a
    // range gives {0, 1}.
    PendingGather::WalkScope walk(pendingGather);
    BroadcastArrays(flags, left);
    return;
  }
  switch (op) {
    case kOpEqual:
    case kOpLess:
    case kOpLessEqual:
    case kOpGreater:
    case kOpGreaterEqual:
    case kOpNotEqual:
      ApplyComparison(op, left, right);
      break;
    case kOpConcat:
      ApplyConcatenation(left, right);
      break;
    case kOpIntersect:
      ApplyIntersection(left, right);
      return;  // sets the top itself
    case kOpSheet:
      ApplySheetQualifier(left, right);
      break;
    case kOpRange:
      ApplyRange(left, right);
      break;
    default:
      ApplyArithmetic(op, left, right);
      break;
  }
  // The result stays in left, and the right operand and the operator slot drop off.
  operandTop = left;
}

// Both operands give up what they own, and left becomes an empty value that carries the error.
void EvalState::FailBinary(uint16_t left, uint16_t right, uint32_t error) {
  DisownSlot(right);
  DisownSlot(left);
  operands[left].Clear();
  operands[left].kind = kEvalEmpty;
  operands[left].error = error;
}

// Succeeds only for an error-free number or empty value, or for a reference to a cell that
// IsFullCell accepts and ReadPlainCell reads. Any other operand goes through the full path.
bool EvalState::ReadPlainOperand(uint16_t slot, double* number) {
  const EvalValue& value = operands[slot];
  if (value.error != kErrorNone) return false;
  if (IsNumeric(value.kind)) {
    *number = value.number;
    return true;
  }
  return value.kind == kEvalCellRef && value.sheet && IsFullCell(value.cell) &&
         ReadPlainCell(*value.sheet, value.cell, number);
}

void EvalState::ApplyArithmetic(uint32_t op, uint16_t left, uint16_t right) {
  double a;
  double b;
  uint32_t error = kErrorNone;
  // Two plain numbers, the common case, need none of the conversions below
  // and own nothing to release.
  if (numberShortcuts && ReadPlainOperand(left, &a) && ReadPlainOperand(right, &b)) {
    const double result = ArithmeticResult(op, a, b, &error);
    SetNumberResult(operands[left], result, error);
    return;
  }
  ResolveOperand(left);
  ResolveOperand(right);
  TextToNumber(right);
  TextToNumber(left);
  const EvalValue& l = operands[left];
  const EvalValue& r = operands[right];
  error = LargerError(l.error, r.error);
  // A text that did not convert makes the result #VALUE!, unless an operand error is already set.
  if (error == kErrorNone && (!IsNumeric(l.kind) || !IsNumeric(r.kind))) error = kErrorValue;
  a = l.number;
  b = r.number;
  DisownSlot(right);
  DisownSlot(left);
  const double result = ArithmeticResult(op, a, b, &error);
  SetNumberResult(operands[left], result, error);
}

void EvalState::ApplyComparison(uint32_t op, uint16_t left, uint16_t right) {
  ResolveOperand(left);
  ResolveOperand(right);
  const EvalValue& l = operands[left];
  const EvalValue& r = operands[right];
  uint32_t error = LargerError(l.error, r.error);
  // order is -1, 0 or 1. For example, 2 against 3 gives -1, so kOpLess is true. On an error, order
  // stays 0, but SetNumberResult then keeps only the error.
  int order = 0;
  if (error == kErrorNone) {
    // Empty values are 0 against numbers and the empty text against texts.
    if (IsNumeric(l.kind) && IsNumeric(r.kind)) {
      order = l.number < r.number ? -1 : (l.number > r.number ? 1 : 0);
    } else if ((l.kind == kEvalText || l.kind == kEvalEmpty) && (r.kind == kEvalText || r.kind == kEvalEmpty)) {
      order = CompareTextIgnoringCase(SlotText(left), SlotTextLength(left), SlotText(right),
                                      SlotTextLength(right));
    } else {
      // A number compared with a text makes the result #VALUE!.
      error = kErrorValue;
    }
  }
  bool truth = false;
  switch (op) {
    case kOpEqual:
      truth = order == 0;
      break;
    case kOpLess:
      truth = order < 0;
      break;
    case kOpLessEqual:
      truth = order <= 0;
      break;
    case kOpGreater:
      truth = order > 0;
      break;
    case kOpGreaterEqual:
      truth = order >= 0;
      break;
    default:
      // Every remaining operator, kOpNotEqual among them, is true when the sides differ.
      truth = order != 0;
      break;
  }
  DisownSlot(right);
  DisownSlot(left);
  SetNumberResult(operands[left], truth ? 1.0 : 0.0, error);
}

void EvalState::ApplyConcatenation(uint16_t left, uint16_t right) {
  ResolveOperand(left);
  ResolveOperand(right);
  const uint16_t sides[2] = {left, right};
  uint32_t error = LargerError(operands[left].error, operands[right].error);
  // Numbers are rendered with DoubleToText and empty values add nothing. Any other kind, or a join
  // that would pass kJoinedTextCapacity, makes the result #VALUE!.
  char joined[kJoinedTextCapacity + 1];
  size_t length = 0;
  for (uint16_t slot : sides) {
    if (error != kErrorNone) break;
    const EvalValue& value = operands[slot];
    char number[kDoubleTextCapacity];
    const char* text = "";
    size_t textLength = 0;
    if (value.kind == kEvalText) {
      text = SlotText(slot);
      textLength = SlotTextLength(slot);
    } else if (value.kind == kEvalNumber) {
      textLength = DoubleToText(value.number, number, sizeof number, nullptr);
      text = number;
    } else if (value.kind != kEvalEmpty) {
      error = kErrorValue;
      break;
    }
    // Written as a subtraction so the sum cannot wrap; length never exceeds the capacity, so the
    // subtraction cannot wrap either.
    if (textLength > kJoinedTextCapacity - length) {
      error = kErrorValue;
      break;
    }
    std::memcpy(joined + length, text, textLength);
    length += textLength;
  }
  // Both texts are already copied into joined, so the operands can be disowned before the result's
  // string is pushed.
  DisownSlot(right);
  DisownSlot(left);
  EvalValue& result = operands[left];
  result.Clear();
  result.kind = kEvalEmpty;
  result.error = error;
  if (error != kErrorNone) return;
  // A pool that refuses the string makes the result #VALUE!, with the slot left empty.
  if (!strings.Push(joined, length)) {
    result.error = kErrorValue;
    return;
  }
  result.kind = kEvalText;
  KeepInStep(left);
}
