// A drop-down list of choices, in the kit's colours and a field's height. A screen reader presses it
// to open its list, as a click does; the role of a combo box lists no Press of its own, so the
// press is handled here.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

ComboBox {
    id: box
    Accessible.onPressAction: if (box.enabled) box.popup.open()
    background: Rectangle {
        implicitWidth: 140
        implicitHeight: 28
        radius: 6
        color: Tokens.controlFill
        border.width: box.visualFocus ? 2 : 1
        border.color: box.visualFocus ? Tokens.accent : Tokens.hairline
        opacity: box.enabled ? 1 : 0.5
    }
}
