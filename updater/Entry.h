#pragma once

namespace updater {

// The application's title and its four auto-created windows, in their
// order: the main window first (it becomes the main form).
void CreateAutoForms();

// Plugs the window layer into the schema library: its error texts without a
// handler go to the message box, and its long loops pump window messages.
// Hands it the administrator password of the settings, the default of every
// new container.
void InstallSchemaHooks();

// Checks the settings before anything touches a file; on a refused setting
// writes the reason to standard error, shows it in a box and returns false,
// and the program ends.
bool SettingsUsable();

}  // namespace updater
