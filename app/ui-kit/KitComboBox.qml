// A drop-down list of choices. A screen reader presses it to open its list, as a click does; the
// role of a combo box lists no Press of its own, so the press is handled here.
import QtQuick
import QtQuick.Controls

ComboBox {
    id: box
    Accessible.onPressAction: if (box.enabled) box.popup.open()
}
