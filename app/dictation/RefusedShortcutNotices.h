#pragma once
// Tells the user of a shortcut the settings file asks for and the program does not take: a key
// that types text with no modifier (Return, Space, a letter) would stop that key working in every
// application, so the default stays in force. The notice follows the settings as they change
// and goes once the file holds a usable shortcut.
#include <QMetaObject>

namespace quillory {

class ProgramNotices;
class SettingsModel;

// Posts the notices for the settings as they are now and after each change; returns the
// connection, which ends with either object.
QMetaObject::Connection reportRefusedShortcuts(SettingsModel& settings, ProgramNotices& notices);

}  // namespace quillory
