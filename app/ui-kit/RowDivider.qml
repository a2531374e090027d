// A one-point hairline between two settings rows (and over a card's footer).
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Tokens.hairline
}
