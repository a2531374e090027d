// A row of `PopupMenu`, named by its text, in the kit's colours (a destructive row, such as a
// delete, in the danger colour). The colours are set on the row itself: a menu's palette does not
// reach the rows it lists. A screen reader's press acts as a click does: a checkable row flips,
// then the row is triggered and the menu closes. A disabled row ignores it.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

MenuItem {
    id: item
    property bool destructive: false
    readonly property color foreground: destructive ? Tokens.danger : Tokens.ink
    palette.text: foreground
    palette.windowText: foreground
    palette.buttonText: foreground
    palette.brightText: foreground
    palette.base: Tokens.surfaceRaised
    palette.window: Tokens.surfaceRaised
    palette.button: Tokens.controlFill
    palette.light: Tokens.controlFill
    palette.midlight: Tokens.controlFill
    palette.mid: Tokens.hairline
    palette.dark: Tokens.hairline
    palette.highlight: Tokens.accent
    palette.highlightedText: "#ffffff"
    // Read out by its text, also when no screen reader started the accessibility layer first.
    Accessible.name: item.text
    Accessible.onPressAction: {
        if (!item.enabled) return
        if (item.checkable) item.toggle()
        item.clicked()
    }
}
