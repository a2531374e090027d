// The OpenRouter model picker of one job, over OpenRouterModelPickerModel: a header with back and
// refresh, the search field, then the catalogue's error (with a retry row), the models, or the
// loading and empty states. Picking a model, or the back button, closes the page.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

Rectangle {
    id: page
    required property QtObject model
    property bool isRoot: false
    property QtObject navigation: null
    signal back()
    onBack: if (page.navigation) page.navigation.back()
    color: Tokens.surfaceRaised
    Component.onCompleted: page.model.appear()

    Connections {
        target: page.model
        function onPicked() { page.back() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        ScreenHeader {
            title: page.model.title
            leading: CircleButton {
                objectName: "backButton"
                systemName: "chevron.left"
                accessibilityLabel: qsTranslate("Quillory", "Back to Settings")
                onClicked: page.back()
            }
            trailing: CircleButton {
                objectName: "refreshButton"
                systemName: "arrow.clockwise"
                accessibilityLabel: qsTranslate("Quillory", "Refresh models")
                onClicked: page.model.refresh()
            }
        }
        SearchField {
            objectName: "search"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 10
            prompt: page.model.searchPrompt
            onTextChanged: page.model.query = text
        }
        KitScrollView {
            id: scroll
            scrolls: page.model.title
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ColumnLayout {
                width: scroll.availableWidth - 32
                x: 16
                spacing: 20
                CardSection {
                    objectName: "errorCard"
                    visible: page.model.error.length > 0
                    footer: page.model.error
                    AbstractButton {
                        function accessiblePressAction() { if (retry.enabled) retry.clicked() }  // a screen reader's press
                        id: retry
                        Layout.fillWidth: true
                        implicitHeight: retryRow.implicitHeight
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTranslate("Quillory", "Could not load the catalogue")
                        onClicked: page.model.refresh()
                        contentItem: PressableStyle {
                            pressed: retry.down
                            implicitHeight: retryRow.implicitHeight
                            SettingsRow {
                                id: retryRow
                                width: retry.width
                                title: qsTranslate("Quillory", "Could not load the catalogue")
                                subtitle: qsTranslate("Quillory", "Click to try again")
                                icon: "exclamationmark.triangle.fill"
                                tileStyle: "solid"
                                tileColor: Tokens.warning
                            }
                        }
                    }
                }
                CardSection {
                    objectName: "modelList"
                    visible: page.model.rows.length > 0
                    footer: page.model.footer
                    ChoiceList {
                        rows: page.model.rows
                        tintOf: function(row) { return Tokens.violet }
                        onChosen: (index) => page.model.pick(rows[index].id)
                    }
                }
                ColumnLayout {
                    objectName: "emptyState"
                    visible: page.model.rows.length === 0
                    Layout.fillWidth: true
                    Layout.topMargin: 40
                    Layout.leftMargin: 32
                    Layout.rightMargin: 32
                    spacing: 12
                    KitBusyIndicator {
                        visible: page.model.isLoading
                        running: visible
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 24
                        implicitHeight: 24
                    }
                    Text {
                        visible: page.model.isLoading
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTranslate("Quillory", "Loading the OpenRouter catalogue…")
                        font: Tokens.textScale, Tokens.textStyle("subheadline")
                        color: Tokens.inkSecondary
                        wrapMode: Text.Wrap
                    }
                    IconTile {
                        visible: !page.model.isLoading
                        Layout.alignment: Qt.AlignHCenter
                        systemName: "magnifyingglass"
                        size: 52
                        tileStyle: "soft"
                        tint: Tokens.violet
                        badgeTint: Tokens.accent
                    }
                    Text {
                        visible: !page.model.isLoading
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: page.model.emptyTitle
                        font: Tokens.textScale, Tokens.textStyle("headline", Font.DemiBold)
                        color: Tokens.primary
                    }
                    Text {
                        visible: !page.model.isLoading
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: page.model.emptyMessage
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.textStyle("subheadline")
                        color: Tokens.inkSecondary
                        wrapMode: Text.Wrap
                    }
                }
                Item { implicitHeight: 20 }
            }
        }
    }
}
