// The button that records a global shortcut (over a ShortcutCaptureButtonModel): it shows the
// shortcut by its key names, and after a press "Press keys… (Esc cancels)" while it takes the
// keyboard focus and hands every key press of the window to its model, so none reaches another
// control or a shortcut of the window. A refusal shows below it in red.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

ColumnLayout {
    id: capture
    required property QtObject model
    spacing: 4

    AbstractButton {
        function accessiblePressAction() { if (button.enabled) button.clicked() }  // a screen reader's press
        id: button
        objectName: "captureButton"
        Layout.alignment: Qt.AlignRight
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: capture.model.accessibleName
        Accessible.description: capture.model.announcement
        onClicked: capture.model.toggleListening()

        Connections {
            target: capture.model
            function onChanged() {
                if (capture.model.isListening) button.forceActiveFocus()
            }
        }
        Keys.onShortcutOverride: (event) => { event.accepted = capture.model.isListening }
        Keys.onPressed: (event) => {
            event.accepted = capture.model.handleKeyPress(event.key, event.modifiers, event.nativeScanCode)
        }
        Component.onDestruction: capture.model.stopListening()

        contentItem: Text {
            objectName: "captureLabel"
            leftPadding: 12
            rightPadding: 12
            topPadding: 4
            bottomPadding: 4
            text: capture.model.buttonText
            textFormat: Text.PlainText
            font: Tokens.appFont(13, Font.DemiBold)
            color: capture.model.isListening ? Tokens.accent : Tokens.primary
        }
        background: Rectangle {
            radius: 10
            color: capture.model.isListening ? Qt.rgba(Tokens.accent.r, Tokens.accent.g, Tokens.accent.b, 0.14)
                                             : (Tokens.dark, Tokens.primaryAt(0.06))
            Behavior on color { ColorAnimation { duration: Tokens.reduceMotion ? 120 : 180; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad } }
        }
    }
    Text {
        objectName: "captureError"
        visible: capture.model.errorMessage.length > 0
        Layout.alignment: Qt.AlignRight
        text: capture.model.errorMessage
        textFormat: Text.PlainText
        font: Tokens.appFont(11, Font.Normal)
        color: Tokens.danger
    }
}
