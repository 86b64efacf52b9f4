// The rules of the program's one message box: its kinds and captions, its
// buttons with their captions and results, which button is the default and
// what Escape answers. The window only lays these out.
#pragma once

#include <array>
#include <string_view>

#include "util/UserMessages.h"

namespace tovrane {

enum class TMessageBoxKind : int { Warning = 0, Error = 1, Information = 2, Confirm = 3, Plain = 4 };

// The buttons as a bit set, in their order on the window.
enum TMessageButton : unsigned {
  mbNone = 0,
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9,
  mbHelp = 1u << 10,
  mbClose = 1u << 11,
};
using TMessageButtons = unsigned;

// The results the message box (and every modal dialog) answers with.
namespace ModalResult {
inline constexpr int None = 0;
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
inline constexpr int All = 8;
inline constexpr int NoToAll = 9;
inline constexpr int YesToAll = 10;
inline constexpr int Help = 11;
inline constexpr int Close = 0;
}  // namespace ModalResult

struct TMessageButtonInfo {
  TMessageButton Button;
  std::string_view Name;     // the button's object name is "bb" and this
  std::string_view Caption;  // with the accelerator marked by &
  int Result;
};

// The twelve buttons in their order.
const std::array<TMessageButtonInfo, 12>& MessageButtonTable();

const TMessageButtonInfo& MessageButtonInfo(TMessageButton button);

// "Warning", "Error", "Information", "Confirm"; empty for the plain kind.
std::string_view MessageCaption(TMessageBoxKind kind);

// Whether the kind shows an icon (every kind but the plain one).
bool MessageHasIcon(TMessageBoxKind kind);

// The default button: the one asked for when it is in the set, else OK when
// present, else Yes when present, else Retry.
TMessageButton MessageDefaultButton(TMessageButtons buttons, TMessageButton asked);

// What Escape answers: Cancel when present, else No when present, else OK.
int MessageEscapeResult(TMessageButtons buttons);

// The message box kind of a message the core sends to the user.
TMessageBoxKind MessageBoxKindOf(TMessageKind kind);

}  // namespace tovrane
