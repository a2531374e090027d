// A one-point line in the hairline colour (primary at 0.08, 0.22 with Increase Contrast), as
// wide as offered.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Tokens.hairline
}
