// The history tab: a timeline of the note's current text and its earlier versions, newest
// first; every earlier version can bring the original dictation back (with an undo).
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Item {
    id: versions
    required property QtObject detail
    implicitHeight: rows.implicitHeight

    // The timeline line behind the dots.
    Rectangle {
        x: 4
        y: 18
        width: 1
        height: Math.max(0, rows.height - 36)
        color: Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)
    }
    Column {
        id: rows
        x: 20
        width: parent.width - 20
        spacing: 2
        Repeater {
            // Made only while the tab shows.
            model: versions.visible ? versions.detail.versionRows : []
            Item {
                id: row
                required property var modelData
                required property int index
                width: rows.width
                height: Math.max(labels.implicitHeight, trailing.implicitHeight) + 16
                Rectangle {
                    x: -20 - 4.5 + 4.5
                    anchors.verticalCenter: parent.verticalCenter
                    width: 9; height: 9; radius: 4.5
                    color: row.modelData.current ? Tokens.ink : Tokens.surfaceRaised
                    border.width: row.modelData.current ? 0 : 1.5
                    border.color: Tokens.inkTertiary
                }
                Column {
                    id: labels
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 20 - trailing.width - 10
                    spacing: 1
                    Text {
                        objectName: "versionLabel-" + row.index
                        width: parent.width
                        text: row.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Tokens.textScale, Tokens.appFont(13, Font.Medium)
                        color: Tokens.ink
                    }
                    Text {
                        text: row.modelData.date
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
                        color: Tokens.inkTertiary
                    }
                }
                Item {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: row.modelData.current ? badge.implicitWidth : restore.implicitWidth
                    implicitHeight: row.modelData.current ? badge.implicitHeight : restore.implicitHeight
                    width: implicitWidth
                    height: implicitHeight
                    Chip {
                        id: badge
                        visible: row.modelData.current
                        text: qsTranslate("Quillory", "Current")
                        tint: Tokens.inkSecondary
                    }
                    BarButton {
                        id: restore
                        objectName: "restore-" + row.index
                        visible: !row.modelData.current
                        kind: "outlined"
                        barHeight: 26
                        text: qsTranslate("Quillory", "Restore")
                        onClicked: versions.detail.restoreOriginal()
                    }
                }
            }
        }
    }
}
