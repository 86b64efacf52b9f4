// The core's one channel for messages meant for the user (warnings after a
// file was repaired, library load errors). The application shows them in its
// message box; the command-line tool prints them; tests capture them.
#pragma once

#include <string>

namespace tovrane {

enum class TMessageKind { Warning, Error, Information };

class IUserMessages {
 public:
  virtual ~IUserMessages() = default;
  virtual void Show(TMessageKind kind, const std::string& text) = 0;
};

// Shows a message through the installed receiver (standard error when none is installed).
void ShowUserMessage(TMessageKind kind, const std::string& text);

// Installs a receiver and returns the previous one; null restores the default.
IUserMessages* SetUserMessages(IUserMessages* receiver);

// Installs a receiver for the lifetime of the guard.
class TUserMessagesScope {
 public:
  explicit TUserMessagesScope(IUserMessages* receiver) : FPrevious(SetUserMessages(receiver)) {}
  ~TUserMessagesScope() { SetUserMessages(FPrevious); }
  TUserMessagesScope(const TUserMessagesScope&) = delete;
  TUserMessagesScope& operator=(const TUserMessagesScope&) = delete;

 private:
  IUserMessages* FPrevious;
};

}  // namespace tovrane
