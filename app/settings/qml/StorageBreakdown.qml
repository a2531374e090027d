// The usage card's content: the folder's total in large type, then one row per part with its
// size and a bar of its share of the whole folder.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

ColumnLayout {
    id: breakdown
    property QtObject model
    readonly property bool hasReport: model.hasReport
    // The total counts to each new measurement's figure.
    property real shownTotal: model.totalBytes
    Behavior on shownTotal {
        enabled: breakdown.hasReport
        NumberAnimation { duration: Tokens.reduceMotion ? 150 : 320; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutCubic }
    }
    readonly property var parts: model.parts
    Layout.fillWidth: true
    Layout.margins: 20
    spacing: 18

    ColumnLayout {
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: caption.text + " " + total.text
        Text {
            id: caption
            text: qsTranslate("Quillory", "Quillory is using")
            font: Tokens.textScale, Tokens.appFont(13, Font.Medium)
            color: Tokens.inkSecondary
        }
        Text {
            id: total
            objectName: "total"
            text: breakdown.hasReport ? breakdown.model.sizeText(breakdown.shownTotal) : breakdown.model.totalText
            textFormat: Text.PlainText
            font.family: totalFont.family
            font.pointSize: totalFont.pointSize
            font.weight: totalFont.weight
            font.letterSpacing: -1.4
            // Shown as a placeholder until the first measurement is in.
            color: breakdown.hasReport ? Tokens.primary : Tokens.inkTertiary
            opacity: breakdown.hasReport ? 1 : 0.5
            readonly property font totalFont: Tokens.textScale, Tokens.appFont(40, Font.DemiBold)
        }
    }
    ColumnLayout {
        visible: breakdown.parts.length > 0
        Layout.fillWidth: true
        spacing: 14
        Repeater {
            model: breakdown.parts
            ColumnLayout {
                id: part
                required property var modelData
                objectName: "part-" + modelData.id
                Layout.fillWidth: true
                spacing: 7
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.title + ", " + modelData.detail
                Accessible.description: modelData.sizeText
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        text: part.modelData.title
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(13, Font.Medium)
                        color: Tokens.primary
                    }
                    Text {
                        text: part.modelData.detail
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(12, Font.Normal)
                        color: Tokens.inkTertiary
                    }
                    Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
                    Text {
                        text: part.modelData.sizeText
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
                        color: Tokens.inkSecondary
                    }
                }
                Rectangle {
                    objectName: "track"
                    Layout.fillWidth: true
                    implicitHeight: 6
                    radius: 3
                    color: Tokens.primaryAt(Tokens.neutralFillOpacity)
                    Rectangle {
                        objectName: "fill"
                        height: parent.height
                        radius: 3
                        width: Math.max(4, parent.width * part.modelData.fraction)
                        color: Tokens.accent
                        Behavior on width { NumberAnimation { duration: Tokens.reduceMotion ? 150 : 320; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutCubic } }
                    }
                }
            }
        }
    }
}
