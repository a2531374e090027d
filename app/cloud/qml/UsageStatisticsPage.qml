// The usage and pricing page over UsageStatisticsModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Usage and pricing")

    component ValueRow: RowLayout {
        property string label
        property string value
        Layout.fillWidth: true
        Label { text: parent.label; textFormat: Text.PlainText; font.pixelSize: 13; Layout.alignment: Qt.AlignTop }
        Item { Layout.fillWidth: true }
        Label {
            text: parent.value
            textFormat: Text.PlainText
            font.pixelSize: 13
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            Layout.maximumWidth: 260
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "On this device")
        footer: page.model.deviceFooter
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            Repeater {
                model: page.model.deviceRows
                ValueRow { required property var modelData; label: modelData.label; value: modelData.value }
            }
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "By model")
        footer: qsTranslate("Quillory", "Estimates cover successful transcription requests with a known rate. Failed requests may still be billed. Cleanup, OpenRouter, and custom endpoint costs are not estimated. This is not your provider bill.")
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            Label {
                visible: page.model.modelRows.length === 0
                text: qsTranslate("Quillory", "No requests recorded yet.")
            }
            Repeater {
                model: page.model.modelRows
                ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Label { text: modelData.label; textFormat: Text.PlainText; font.pixelSize: 13; font.weight: Font.DemiBold }
                    Label { text: modelData.value; textFormat: Text.PlainText; font.pixelSize: 12 }
                }
            }
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Published prices")
        footer: qsTranslate("Quillory", "USD prices checked September 27, 2026. Per-minute figures for GPT-4o are estimates. Model access and pricing depend on your provider.")
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            Repeater {
                model: page.model.priceRows
                ValueRow { required property var modelData; label: modelData.label; value: modelData.value }
            }
            Button {
                id: openAIPricingLink
                flat: true
                text: qsTranslate("Quillory", "OpenAI pricing")
                Accessible.name: text
                function accessiblePressAction() { if (openAIPricingLink.enabled) openAIPricingLink.clicked() }  // a screen reader's press
                onClicked: Qt.openUrlExternally(page.model.openAIPricingURL)
            }
            Button {
                id: openRouterPricingLink
                flat: true
                text: qsTranslate("Quillory", "OpenRouter model pricing")
                Accessible.name: text
                function accessiblePressAction() { if (openRouterPricingLink.enabled) openRouterPricingLink.clicked() }  // a screen reader's press
                onClicked: Qt.openUrlExternally(page.model.openRouterPricingURL)
            }
        }
    }
}
