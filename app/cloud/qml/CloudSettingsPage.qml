// The Quillory Cloud settings page over CloudSettingsModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "kit"

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Quillory Cloud")
    Component.onCompleted: page.model.pageShown()

    CardSection {
        footer: qsTranslate("Quillory", "Through the cloud, audio and text pass through Quillory's server to OpenAI (imported files may go to Groq) and are not stored. Only how many minutes and rewrites you used is counted.")
        SettingsRow {
            title: qsTranslate("Quillory", "Use Quillory Cloud")
            subtitle: qsTranslate("Quillory", "Dictation and rewrites go through the cloud instead of your own keys")
            icon: "bolt.horizontal.circle.fill"
            tileColor: Qt.rgba(0.243, 0.812, 0.557, 1)
            Switch {
                objectName: "useCloudSwitch"
                checked: page.model.useCloud
                onToggled: page.model.useCloud = checked
                Accessible.name: qsTranslate("Quillory", "Use Quillory Cloud")
            }
        }
    }

    CardSection {
        objectName: "usageCard"
        visible: page.model.showUsage
        title: qsTranslate("Quillory", "This month")
        footer: page.model.usageFooter
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            Repeater {
                model: page.model.usageRows
                ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 4
                    Label { text: modelData.text; textFormat: Text.PlainText }
                    ProgressBar {
                        Layout.fillWidth: true
                        from: 0; to: 1
                        value: modelData.fraction
                        palette.dark: modelData.amber ? Qt.rgba(0.98, 0.68, 0.16, 1) : Qt.rgba(0.09, 0.51, 0.98, 1)
                    }
                }
            }
        }
    }

    CardSection {
        ItemDelegate {
            objectName: "checkAgain"
            Layout.fillWidth: true
            onClicked: page.model.checkAgain()
            background: Rectangle { radius: 8; color: parent.down ? Qt.rgba(0, 0, 0, 0.08) : parent.hovered ? Qt.rgba(0, 0, 0, 0.04) : "transparent" }
            contentItem: SettingsRow {
                title: qsTranslate("Quillory", "Check again")
                icon: "arrow.triangle.2.circlepath"
                tileColor: Qt.rgba(0.09, 0.51, 0.98, 1)
                solidTile: false
            }
        }
    }

    CardSection {
        objectName: "errorCard"
        visible: page.model.showError
        SettingsRow {
            title: qsTranslate("Quillory", "Something went wrong")
            subtitle: page.model.errorText
            icon: "exclamationmark.triangle.fill"
            tileColor: Qt.rgba(0.98, 0.68, 0.16, 1)
        }
    }
}
