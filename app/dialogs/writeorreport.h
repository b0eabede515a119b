#pragma once

#include <QWidget>

#include <functional>

namespace quelmora {

// Runs a command that writes files. A file that cannot be written (text::FileError) is shown in
// a message box in the interface language, over `parent`; answers whether the command ran
// through. The caller puts back what the command had changed before it failed.
bool WrittenOrReported(const std::function<void()>& write, QWidget* parent = nullptr);

} // namespace quelmora
