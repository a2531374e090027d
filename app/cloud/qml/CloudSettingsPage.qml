// The Quillory Cloud settings page over CloudSettingsModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Quillory Cloud")
    // The status is asked for each time the page comes on screen (the settings window keeps it).
    property bool onScreen: false
    function noteVisibility() {
        if (visible && !onScreen) page.model.pageShown()
        onScreen = visible
    }
    onVisibleChanged: noteVisibility()
    Component.onCompleted: noteVisibility()

    CardSection {
        footer: qsTranslate("Quillory", "Through the cloud, audio and text pass through Quillory's server to OpenAI (imported files may go to Groq) and are not stored. Only how many minutes and rewrites you used is counted.")
        SettingsRow {
            title: qsTranslate("Quillory", "Use Quillory Cloud")
            subtitle: qsTranslate("Quillory", "Dictation and rewrites go through the cloud instead of your own keys")
            icon: "bolt.horizontal.circle.fill"
            tileStyle: "solid"
            tileColor: Tokens.accentGreen
            trailingIsControl: true
            SettingsSwitchStyle {
                objectName: "useCloudSwitch"
                checked: page.model.useCloud
                onToggled: page.model.useCloud = checked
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
                        palette.dark: modelData.amber ? Tokens.accentAmber : Tokens.accent
                    }
                }
            }
        }
    }

    CardSection {
        AbstractButton {
            function accessiblePressAction() { if (checkAgain.enabled) checkAgain.clicked() }  // a screen reader's press
            id: checkAgain
            objectName: "checkAgain"
            Layout.fillWidth: true
            implicitHeight: checkAgainRow.implicitHeight
            onClicked: page.model.checkAgain()
            Accessible.name: qsTranslate("Quillory", "Check again")
            contentItem: PressableStyle {
                pressed: checkAgain.down
                pressScale: 0.99
                dim: 0.82
                SettingsRow {
                    id: checkAgainRow
                    width: checkAgain.width
                    title: qsTranslate("Quillory", "Check again")
                    icon: "arrow.triangle.2.circlepath"
                    tileStyle: "soft"
                    tileColor: Tokens.accent
                }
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
            tileStyle: "soft"
            tileColor: Tokens.accentAmber
        }
    }
}
