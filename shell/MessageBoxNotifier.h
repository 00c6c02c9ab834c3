#pragma once
// The notifier the program installs at start: every message becomes a modal QMessageBox.

#include "platform/Notifier.h"

class MessageBoxNotifier : public Notifier {
public:
    MessageAnswer show(const Message &message) override;
};
