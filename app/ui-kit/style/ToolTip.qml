// The tool tip every control's attached `ToolTip` shows: a small raised card in the kit's colours
// and font, light or dark with the desktop, over the control it names.
import QtQuick
import QtQuick.Templates as T
import Quillory.UiKit

T.ToolTip {
    id: control
    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 4
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    margins: 6
    topPadding: 4
    bottomPadding: 4
    leftPadding: 8
    rightPadding: 8
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Tokens.textScale, Tokens.textStyle("caption")
        color: Tokens.ink
    }
    background: Rectangle {
        radius: 6
        color: Tokens.surfaceRaised
        border.width: 1
        border.color: Tokens.hairline
    }
}
