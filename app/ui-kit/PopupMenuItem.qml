// A row of `PopupMenu`, named by its text. A screen reader's press acts as a click does: a
// checkable row flips, then the row is triggered and the menu closes. A disabled row ignores it.
import QtQuick
import QtQuick.Controls

MenuItem {
    id: item
    // Read out by its text, also when no screen reader started the accessibility layer first.
    Accessible.name: item.text
    Accessible.onPressAction: {
        if (!item.enabled) return
        if (item.checkable) item.toggle()
        item.clicked()
    }
}
