#pragma once

namespace updater {

// The application's title and its four auto-created windows, in their
// order: the main window first (it becomes the main form).
void CreateAutoForms();

}  // namespace updater
