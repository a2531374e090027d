// A line between groups of rows in a `PopupMenu`, in the kit's hairline colour.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

MenuSeparator {
    topPadding: 1
    bottomPadding: 1
    leftPadding: 5
    rightPadding: 5
    contentItem: Rectangle {
        implicitWidth: 188
        implicitHeight: 1
        color: Tokens.hairline
    }
}
