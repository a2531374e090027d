// Pads a small label 8 horizontally and 4 vertically, for a chip look; the caller draws the
// capsule behind it.
import QtQuick

Item {
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width + 16
    implicitHeight: holder.childrenRect.height + 8
    Item { id: holder; x: 8; y: 4; width: parent.width - 16; height: parent.height - 8 }
}
