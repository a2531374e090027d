// The right pane of the release split: the ready banner with its "Restart" while a downloaded
// update waits, the eyebrow and the headline, and the notes of every newer version, newest first,
// each under a header that stays at the top while its notes scroll by.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

Rectangle {
    id: pane
    required property QtObject model
    readonly property bool ready: model.stage === "ready"
    readonly property color line: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
    color: Tokens.controlFill
    clip: true

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Slides in from the top and fades in when the download completes.
        Rectangle {
            objectName: "readyBanner"
            visible: pane.ready || opacity > 0
            opacity: pane.ready ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 200 : 300; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutCubic } }
            transform: Translate {
                y: pane.ready ? 0 : -24
                Behavior on y { NumberAnimation { duration: Tokens.reduceMotion ? 200 : 300; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutCubic } }
            }
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.topMargin: 44
            implicitHeight: bannerRow.implicitHeight + 18
            radius: 10
            color: Qt.alpha(Tokens.success, 0.1)
            border.width: 1
            border.color: Qt.alpha(Tokens.success, 0.3)
            RowLayout {
                id: bannerRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 10
                spacing: 10
                Symbol { name: "checkmark.circle.fill"; size: Tokens.textScale, Tokens.scaled(18); color: Tokens.success }
                Text {
                    Layout.fillWidth: true
                    text: pane.model.readyBanner
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
                    color: Tokens.primary
                }
                CTAButton {
                    objectName: "bannerRestart"
                    fill: Tokens.success
                    buttonHeight: 26
                    fontSize: 12
                    wide: false
                    text: qsTranslate("Quillory", "Restart")
                    onClicked: pane.model.restart()
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.topMargin: pane.ready ? 18 : 48
            Layout.bottomMargin: 14
            spacing: 8
            Text {
                objectName: "eyebrow"
                Layout.fillWidth: true
                text: pane.model.eyebrow
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: eyebrowFont.family
                font.pointSize: eyebrowFont.pointSize
                font.weight: eyebrowFont.weight
                font.letterSpacing: 0.7
                color: Tokens.inkTertiary
                readonly property font eyebrowFont: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
            }
            Text {
                objectName: "headline"
                Layout.fillWidth: true
                text: pane.model.richText(pane.model.headlineLead)
                      + (pane.model.headlineMore.length > 0
                         ? "<font color=\"" + Tokens.inkSecondary + "\">" + pane.model.richText(pane.model.headlineMore) + "</font>"
                         : "")
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font.family: headlineFont.family
                font.pointSize: headlineFont.pointSize
                font.weight: headlineFont.weight
                font.letterSpacing: -0.5
                color: Tokens.primary
                Accessible.role: Accessible.Heading
                Accessible.name: pane.model.headlineLead + pane.model.headlineMore
                readonly property font headlineFont: Tokens.textScale, Tokens.appFont(21, Font.DemiBold)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Flickable {
                id: notes
                objectName: "notesScroll"
                anchors.fill: parent
                contentWidth: width
                contentHeight: sections.implicitHeight + 20
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                readonly property KitScrollBar scrollBar: KitScrollBar { view: notes; scrolls: qsTranslate("Quillory", "Release notes"); policy: notes.contentHeight > notes.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

                Column {
                    id: sections
                    x: 28
                    width: notes.width - 56
                    spacing: 0

                    Text {
                        objectName: "noNotes"
                        visible: pane.model.sections.length === 0
                        width: parent.width
                        text: qsTranslate("Quillory", "This version has no release notes.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
                        color: Tokens.inkSecondary
                    }
                    Repeater {
                        id: sectionRepeater
                        model: pane.model.sections
                        Column {
                            required property var modelData
                            width: sections.width
                            VersionHeader { width: parent.width; note: modelData; line: pane.line }
                            Item { width: 1; height: 10 }
                            NoteBody { width: parent.width; blocks: modelData.blocks; model: pane.model }
                            Item { width: 1; height: 16 }
                        }
                    }
                }
            }
            // The header of the version at the top of the view stays there while its notes scroll
            // under it, and is pushed up by the next one.
            VersionHeader {
                id: pinned
                objectName: "pinnedHeader"
                x: 28
                width: parent.width - 56
                line: pane.line
                readonly property int current: {
                    let at = -1
                    for (let i = 0; i < sectionRepeater.count; ++i) {
                        const item = sectionRepeater.itemAt(i)
                        if (item && item.y <= notes.contentY) at = i
                    }
                    return at
                }
                readonly property Item following: current + 1 < sectionRepeater.count ? sectionRepeater.itemAt(current + 1) : null
                visible: current >= 0 && notes.contentY > 0
                note: current >= 0 ? pane.model.sections[current] : ({})
                y: following ? Math.min(0, following.y - notes.contentY - height) : 0
            }
        }
    }
}
