// The status screen of the update window: a check running (with its progress bar and "Cancel"),
// up to date ("OK"), a failure with its message ("Try Again", "Close"), or why this copy cannot
// update itself ("OK"), in the update card.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

UpdateCard {
    id: screen
    required property QtObject model

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            objectName: "statusTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: screen.model.statusTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: titleFont.family
            font.pointSize: titleFont.pointSize
            font.weight: titleFont.weight
            font.letterSpacing: -0.3
            color: Tokens.primary
            Accessible.role: Accessible.Heading
            Accessible.name: text
            readonly property font titleFont: Tokens.textScale, Tokens.appFont(17, Font.DemiBold)
        }
        Text {
            objectName: "statusDetail"
            visible: screen.model.hasStatusDetail
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: screen.model.statusDetail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
            color: Tokens.inkSecondary
        }
    }
    ThinProgress {
        objectName: "checkingProgress"
        visible: screen.model.statusKind === "checking"
        Layout.fillWidth: true
        Layout.topMargin: 16
        indeterminate: true
        Accessible.name: screen.model.statusTitle
    }
    ColumnLayout {
        Layout.alignment: Qt.AlignHCenter
        Layout.fillWidth: true
        Layout.topMargin: 22
        spacing: 10
        QuietButton {
            objectName: "cancelCheck"
            visible: screen.model.statusKind === "checking"
            Layout.alignment: Qt.AlignHCenter
            text: qsTranslate("Quillory", "Cancel")
            hint: "esc"
            onClicked: screen.model.cancel()
        }
        CTAButton {
            objectName: "tryAgain"
            visible: screen.model.statusKind === "failed"
            Layout.fillWidth: true
            text: qsTranslate("Quillory", "Try Again")
            hint: "↵"
            onClicked: screen.model.tryAgain()
        }
        QuietButton {
            objectName: "closeFailure"
            visible: screen.model.statusKind === "failed"
            Layout.alignment: Qt.AlignHCenter
            text: qsTranslate("Quillory", "Close")
            hint: "esc"
            onClicked: screen.model.close()
        }
        CTAButton {
            objectName: "okButton"
            visible: screen.model.statusKind === "upToDate" || screen.model.statusKind === "unavailable"
            Layout.fillWidth: true
            text: qsTranslate("Quillory", "OK")
            hint: "↵"
            onClicked: screen.model.close()
        }
    }
}
