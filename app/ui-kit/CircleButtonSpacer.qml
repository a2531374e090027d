// Takes exactly the room of a CircleButton of the same `size`, for a layout with a button on one
// side only.
import QtQuick
import Quillory.UiKit

Item {
    property real size: 34
    implicitWidth: Tokens.textScale, Tokens.scaled(size)
    implicitHeight: Tokens.textScale, Tokens.scaled(size)
    Accessible.ignored: true
}
