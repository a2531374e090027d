// A failure above the dock: the warning label, and when the failure is that the system
// recogniser is turned off, a button into the settings that turn it on.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Column {
    id: failure
    property string message
    // The recogniser's "turned off" message and the title of its settings button.
    property string disabledMessage
    property string settingsTitle
    property alias maximumLines: messageLabel.maximumLines
    signal openSettings()
    spacing: 8

    DockLabel {
        id: messageLabel
        anchors.horizontalCenter: parent.horizontalCenter
        icon: "exclamationmark.triangle.fill"
        text: failure.message
        tint: Tokens.warning
        meaning: qsTranslate("Quillory", "Warning")
    }
    BarButton {
        objectName: "settingsButton"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: failure.disabledMessage.length > 0 && failure.message === failure.disabledMessage
        text: failure.settingsTitle
        onClicked: failure.openSettings()
    }
}
