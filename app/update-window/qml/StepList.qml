// The four steps of an update (download, verify, install, relaunch) joined by a line; the download
// is the active step while it runs, with its byte counts and a small progress bar.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Column {
    id: steps
    property string stage
    property string downloadDetail
    property real fraction

    Repeater {
        model: [
            { title: qsTranslate("Quillory", "Download"), detail: steps.downloadDetail, active: steps.stage === "downloading" },
            { title: qsTranslate("Quillory", "Verify"), detail: qsTranslate("Quillory", "signature"), active: false },
            { title: qsTranslate("Quillory", "Install"), detail: qsTranslate("Quillory", "on restart"), active: false },
            { title: qsTranslate("Quillory", "Relaunch"), detail: qsTranslate("Quillory", "a few seconds"), active: false }
        ]
        Item {
            id: step
            required property var modelData
            required property int index
            readonly property bool last: index === 3
            width: steps.width
            implicitHeight: textColumn.implicitHeight + (last ? 0 : 10)
            height: implicitHeight

            Rectangle {
                x: 4.5
                y: 14
                width: 1
                height: parent.height - 14
                visible: !step.last
                color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
            }
            Rectangle {
                y: 4
                width: 10
                height: 10
                radius: 5
                color: step.modelData.active ? Tokens.warning : "transparent"
                border.width: 1.5
                border.color: step.modelData.active ? Tokens.warning : Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)
            }
            ColumnLayout {
                id: textColumn
                x: 20
                width: parent.width - 20
                spacing: 0
                Text {
                    Layout.fillWidth: true
                    text: step.modelData.title
                    textFormat: Text.PlainText
                    font: Tokens.textScale, Tokens.appFont(12, Font.Medium)
                    color: step.modelData.active ? Tokens.primary : Tokens.inkSecondary
                }
                Text {
                    objectName: step.index === 0 ? "downloadDetail" : ""
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: step.modelData.detail
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
                    color: Tokens.inkTertiary
                }
                ThinProgress {
                    objectName: "stepProgress"
                    visible: step.index === 0 && step.modelData.active
                    Layout.fillWidth: true
                    Layout.topMargin: 5
                    value: steps.fraction
                }
            }
        }
    }
}
