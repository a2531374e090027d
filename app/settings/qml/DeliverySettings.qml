// The "Delivery by app" page (over DeliverySettingsModel): how the dictations of the last 30 days
// got into each application, and the applications into which the command bar only pastes.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Delivery by app")

    Component.onCompleted: page.model.reloadPasteOnly()

    function tint(name) {
        return name === "amber" ? Tokens.accentAmber : name === "green" ? Tokens.accentGreen : Tokens.accent
    }

    CardSection {
        objectName: "statsCard"
        title: qsTranslate("Quillory", "Last 30 days")
        footer: qsTranslate("Quillory", "After every paste Quillory reads the field back. “Arrived” means the text was seen there; “unchecked” means the app doesn't allow reading it back; “didn't land” means the app ignored the paste and the text went to the clipboard instead.")

        SettingsRow {
            objectName: "nothingYet"
            visible: page.model.appRows.length === 0
            title: qsTranslate("Quillory", "Nothing yet")
            subtitle: qsTranslate("Quillory", "Dictate into another app to see how it goes")
            icon: "tray"
            tileStyle: "soft"
            tileColor: Tokens.accent
        }
        Repeater {
            model: page.model.appRows
            ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                SettingsRow {
                    objectName: "appRow" + index
                    title: modelData.title
                    subtitle: modelData.summary
                    icon: modelData.icon
                    tileStyle: "solid"
                    tileColor: page.tint(modelData.tint)
                    Text {
                        text: modelData.ratio
                        textFormat: Text.PlainText
                        font: Tokens.appFont(12.5, Font.DemiBold, true)
                        color: Tokens.inkSecondary
                    }
                }
                RowDivider { visible: index < page.model.appRows.length - 1 }
            }
        }
    }

    CardSection {
        objectName: "pasteOnlyCard"
        visible: page.model.showPasteOnly
        title: qsTranslate("Quillory", "Paste only")
        footer: qsTranslate("Quillory", "These apps reported a direct edit as done without changing anything, so the Command bar pastes there instead. Forget them to try direct edits again. Browsers and Electron apps always get a paste, since their web editors behave this way.")
        Text {
            objectName: "pasteOnlyText"
            Layout.fillWidth: true
            Layout.margins: 16
            text: page.model.pasteOnlyText
            textFormat: Text.PlainText
            font: Tokens.appFont(12.5, Font.Normal, true)
            color: Tokens.inkSecondary
            wrapMode: Text.WrapAnywhere
        }
        RowDivider {}
        SettingsActionRow {
            objectName: "forgetPasteOnly"
            title: qsTranslate("Quillory", "Forget these apps")
            icon: "arrow.counterclockwise"
            tileColor: Tokens.danger
            onClicked: page.model.forgetPasteOnly()
        }
    }
}
