// The "Practice round" card: each check with its state badge, title and what happened.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

CardSection {
    id: card
    required property QtObject checklist
    title: qsTranslate("Quillory", "Practice round")

    Repeater {
        // The checklist goes before this card while the window closes.
        model: card.checklist ? card.checklist.checks : []
        ColumnLayout {
            id: check
            required property var modelData
            required property int index
            Layout.fillWidth: true
            spacing: 0
            RowDivider { visible: check.index > 0; Layout.fillWidth: true }
            RowLayout {
                objectName: "check" + check.index
                Layout.fillWidth: true
                Layout.leftMargin: 14
                Layout.rightMargin: 14
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                spacing: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: check.modelData.title + ", " + check.modelData.detail
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    width: 22; height: 22; radius: 11
                    color: check.modelData.state === "done" ? Tokens.accentGreen
                         : check.modelData.state === "warning" ? Tokens.accentAmber : (Tokens.dark, Tokens.primaryAt(0.06))
                    Symbol {
                        anchors.centerIn: parent
                        size: 10
                        name: check.modelData.state === "done" ? "checkmark"
                            : check.modelData.state === "warning" ? "exclamationmark" : "circle.dotted"
                        color: check.modelData.state === "pending" ? Tokens.inkSecondary : "white"
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: check.modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Tokens.textScale, Tokens.appFont(14, Font.DemiBold)
                        color: Tokens.primary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: check.modelData.detail
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Tokens.textScale, Tokens.textStyle("caption")
                        color: Tokens.inkSecondary
                    }
                }
            }
        }
    }
}
