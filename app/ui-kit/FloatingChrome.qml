// The background of floating panels and cards: a translucent rounded surface with a thin outline.
import QtQuick
import Quillory.UiKit

Rectangle {
    property color stroke: Tokens.primaryAt(Tokens.strokeOpacity)
    radius: 13
    color: Tokens.glass
    border.width: 1
    border.color: stroke
}
