// Press feedback for a button's label: while `pressed` the content shrinks about its centre to
// `pressScale` and fades to `dim`; chrome drawn outside it stays as it is.
import QtQuick
import Quillory.UiKit

Item {
    id: pressable
    property bool pressed
    property real pressScale: 0.99
    property real dim: 0.82
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    scale: pressed ? pressScale : 1
    opacity: pressed ? dim : 1
    Behavior on scale { NumberAnimation { duration: Tokens.reduceMotion ? 120 : 180; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad } }
    Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 120 : 180; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad } }
    Item { id: holder; anchors.fill: parent }
}
