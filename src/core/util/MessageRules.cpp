/*
 * A fixed table ties each button bit to its name, caption and modal result, and small functions
 * derive the caption, icon, default button and Escape result from a box kind or a button set.
 */
#include "util/MessageRules.h"

namespace tovrane {

const std::array<TMessageButtonInfo, 12>& MessageButtonTable() {
  // The table is built once on first use, and its rows follow the bit order of TMessageButton.
  static const std::array<TMessageButtonInfo, 12> Table{{
      {mbYes, "Yes", "&Yes", ModalResult::Yes},
      {mbNo, "No", "&No", ModalResult::No},
      {mbOK, "Ok", "OK", ModalResult::Ok},
      {mbCancel, "Cancel", "Cancel", ModalResult::Cancel},
      {mbAbort, "Abort", "&Abort", ModalResult::Abort},
      {mbRetry, "Retry", "&Retry", ModalResult::Retry},
      {mbIgnore, "Ignore", "&Ignore", ModalResult::Ignore},
      {mbAll, "All", "&All", ModalResult::All},
      {mbNoToAll, "NoToAll", "N&o to All", ModalResult::NoToAll},
      {mbYesToAll, "YesToAll", "Yes to &All", ModalResult::YesToAll},
      {mbHelp, "Help", "&Help", ModalResult::Help},
      {mbClose, "Close", "&Close", ModalResult::Close},
  }};
  return Table;
}

const TMessageButtonInfo& MessageButtonInfo(TMessageButton button) {
  for (const auto& info : MessageButtonTable()) {
    if (info.Button == button) return info;
  }
  // Any value that matches no row, such as two bits at once, gets the OK row at index 2.
  return MessageButtonTable()[2];  // OK
}

std::string_view MessageCaption(TMessageBoxKind kind) {
  switch (kind) {
    case TMessageBoxKind::Warning: return "Warning";
    case TMessageBoxKind::Error: return "Error";
    case TMessageBoxKind::Information: return "Information";
    case TMessageBoxKind::Confirm: return "Confirm";
    case TMessageBoxKind::Plain: break;
  }
  return "";
}

bool MessageHasIcon(TMessageBoxKind kind) { return kind != TMessageBoxKind::Plain; }

TMessageButton MessageDefaultButton(TMessageButtons buttons, TMessageButton asked) {
  // The asked button counts only when its bit is in the set, so Yes|No with Cancel asked gives
  // Yes.
  if (asked != mbNone && (buttons & asked) != 0) return asked;
  if ((buttons & mbOK) != 0) return mbOK;
  if ((buttons & mbYes) != 0) return mbYes;
  return mbRetry;
}

int MessageEscapeResult(TMessageButtons buttons) {
  // Yes|No|Cancel gives Cancel, while Yes|No gives No.
  if ((buttons & mbCancel) != 0) return ModalResult::Cancel;
  if ((buttons & mbNo) != 0) return ModalResult::No;
  return ModalResult::Ok;
}

TMessageBoxKind MessageBoxKindOf(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Warning: return TMessageBoxKind::Warning;
    case TMessageKind::Error: return TMessageBoxKind::Error;
    // Information and any unlisted value map to Information, so Confirm and Plain never come from
    // here.
    case TMessageKind::Information: break;
  }
  return TMessageBoxKind::Information;
}

}  // namespace tovrane
