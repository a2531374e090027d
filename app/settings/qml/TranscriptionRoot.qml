// The Transcription section: the route menu, the on-device model, the cloud model and the
// transcription options.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: root
    required property QtObject model
    title: qsTranslate("Quillory", "Transcription")

    CardSection {
        footer: qsTranslate("Quillory", "Cloud is the most accurate and can show words while you speak. On device keeps the audio on this computer.")
        SettingsLinkRow {
            id: processing
            objectName: "processingRow"
            title: qsTranslate("Quillory", "Processing")
            subtitle: root.model.routeSummary
            icon: root.model.routeSymbol
            tileColor: Tokens.accentGreen
            value: root.model.routeTitle
            onClicked: routeMenu.popup()

            PopupMenu {
                id: routeMenu
                objectName: "routeMenu"
                Repeater {
                    model: root.model.routeMenuItems
                    PopupMenuItem {
                        required property var modelData
                        objectName: "route-" + modelData.route
                        text: modelData.title
                        icon.source: "qrc:/qt-project.org/imports/Quillory/UiKit/symbols/" + modelData.symbol + ".svg"
                        // The choice rebuilds the items, this one too: the menu closes first.
                        onTriggered: {
                            const route = modelData.route
                            routeMenu.close()
                            root.model.chooseRoute(route)
                        }
                    }
                }
            }
        }
        ColumnLayout {
            readonly property bool settingsCardRow: true
            readonly property bool listed: root.model.showPrivateProcessing
            objectName: "privateProcessingRow"
            visible: listed
            Layout.fillWidth: true
            spacing: 0
            RowDivider {}
            SettingsRow {
                title: qsTranslate("Quillory", "Private processing")
                subtitle: qsTranslate("Quillory", "Audio and text stay on this device; AI cleanup is skipped")
                icon: "checkmark.shield.fill"
                tileStyle: "soft"
                tileColor: Tokens.accentGreen
                Symbol { name: "checkmark"; size: 12; color: Tokens.accentGreen }
            }
        }
        SettingsLinkRow {
            objectName: "onDeviceModelRow"
            shown: root.model.showOnDeviceModel
            navigation: root.navigation
            destination: "localModels"
            title: qsTranslate("Quillory", "On-device model")
            subtitle: root.model.onDeviceModelSubtitle
            icon: "arrow.down.circle.fill"
            tileColor: Tokens.accentGreen
            value: root.model.onDeviceModelValue
        }
        SettingsLinkRow {
            objectName: "modelRow"
            shown: root.model.showCloudModel
            navigation: root.navigation
            destination: "model"
            title: qsTranslate("Quillory", "Model")
            subtitle: root.model.modelSubtitle
            icon: "sparkles"
            tileColor: Tokens.violet
            value: root.model.transcriptionModelName
        }
        SettingsLinkRow {
            objectName: "transcriptionOptionsRow"
            navigation: root.navigation
            destination: "transcriptionOptions"
            title: qsTranslate("Quillory", "Transcription options")
            subtitle: root.model.deliveryTitle
            icon: "slider.horizontal.3"
            tileColor: Tokens.accentGreen
        }
    }
}
