/*
 * Routes user messages to an installed receiver, or to a default one that prints to standard
 * error. SetUserMessages swaps the single file-level receiver pointer and returns the old one so a
 * caller can put it back.
 */
#include "util/UserMessages.h"

#include <cstdio>
#include <string>

#include "util/MessageRules.h"

namespace tovrane {

namespace {

class TStandardErrorMessages final : public IUserMessages {
 public:
  void Show(TMessageKind kind, const std::string& text) override {
    // The kind is mapped through MessageBoxKindOf to get its caption, so each line reads "caption:
    // text".
    const std::string caption(MessageCaption(MessageBoxKindOf(kind)));
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
};

TStandardErrorMessages DefaultReceiver;
// Null selects DefaultReceiver; the receiver is never owned or deleted here.
IUserMessages* Receiver = nullptr;

}  // namespace

void ShowUserMessage(TMessageKind kind, const std::string& text) {
  (Receiver != nullptr ? *Receiver : static_cast<IUserMessages&>(DefaultReceiver)).Show(kind, text);
}

IUserMessages* SetUserMessages(IUserMessages* receiver) {
  IUserMessages* previous = Receiver;
  Receiver = receiver;
  return previous;
}

}  // namespace tovrane
