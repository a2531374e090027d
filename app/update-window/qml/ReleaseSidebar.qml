// The left pane of the release split: the icon, the release's name, what the user has, the stage
// badge, the steps while the update is offered or downloading, and the stage's buttons at the
// bottom, over a glow in the stage's colour.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Rectangle {
    id: sidebar
    required property QtObject model
    readonly property string stage: model.stage
    readonly property bool done: stage === "ready" || stage === "installed"

    color: Tokens.surfaceRaised
    clip: true

    // A radial glow of the stage colour at the top corner, 150 px to nothing.
    Item {
        x: -30
        y: -50
        width: 320
        height: 280
        Canvas {
            objectName: "glow"
            anchors.fill: parent
            property color tint: sidebar.done ? Tokens.success : Tokens.accent
            onTintChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const g = ctx.createRadialGradient(width / 2, height / 2, 0, width / 2, height / 2, 150)
                g.addColorStop(0, Qt.alpha(tint, 0.2))
                g.addColorStop(1, Qt.alpha(tint, 0))
                ctx.fillStyle = g
                ctx.fillRect(0, 0, width, height)
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 50
        anchors.bottomMargin: 22
        spacing: 0

        // What the release is and where it stands; it scrolls only when large text needs more room
        // than the pane has above the buttons.
        Flickable {
            objectName: "sidebarInfo"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: info.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ColumnLayout {
                id: info
                width: parent.width
                spacing: 0
                AppIcon { size: 64 }
                Text {
                    objectName: "releaseTitle"
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    text: "Quillory " + sidebar.model.version
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: titleFont.family
                    font.pointSize: titleFont.pointSize
                    font.weight: titleFont.weight
                    font.letterSpacing: -0.4
                    color: Tokens.primary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    readonly property font titleFont: Tokens.textScale, Tokens.appFont(18, Font.DemiBold)
                }
                Text {
                    objectName: "releaseSubtitle"
                    Layout.fillWidth: true
                    Layout.topMargin: 2
                    text: sidebar.model.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.textScale, Tokens.appFont(11.5, Font.Normal, true)
                    color: Tokens.inkSecondary
                }
                StageBadge {
                    Layout.topMargin: 12
                    stage: sidebar.stage
                    label: sidebar.model.badgeLabel
                }
                StepList {
                    objectName: "stepList"
                    visible: sidebar.stage === "downloading" || sidebar.stage === "available"
                    Layout.fillWidth: true
                    Layout.topMargin: 18
                    stage: sidebar.stage
                    downloadDetail: sidebar.model.downloadDetail
                    fraction: sidebar.model.fraction
                }
            }
        }
        Item { Layout.minimumHeight: 16 }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10

            CTAButton {
                objectName: "updateNow"
                visible: sidebar.stage === "available"
                Layout.fillWidth: true
                text: qsTranslate("Quillory", "Update Now")
                hint: "↵"
                onClicked: sidebar.model.updateNow()
            }
            QuietButton {
                objectName: "notNow"
                visible: sidebar.stage === "available"
                Layout.alignment: Qt.AlignHCenter
                text: qsTranslate("Quillory", "Not Now")
                hint: "esc"
                onClicked: sidebar.model.notNow()
            }
            QuietButton {
                objectName: "skipVersion"
                visible: sidebar.stage === "available"
                Layout.alignment: Qt.AlignHCenter
                faint: true
                text: qsTranslate("Quillory", "Skip This Version")
                onClicked: sidebar.model.skipThisVersion()
            }
            CTAButton {
                objectName: "downloadingButton"
                visible: sidebar.stage === "downloading"
                Layout.fillWidth: true
                enabled: false
                text: sidebar.model.downloadingLabel
                progress: sidebar.model.fraction
            }
            QuietButton {
                objectName: "cancelDownload"
                visible: sidebar.stage === "downloading"
                Layout.alignment: Qt.AlignHCenter
                text: qsTranslate("Quillory", "Cancel Download")
                hint: "esc"
                onClicked: sidebar.model.cancel()
            }
            ColumnLayout {
                visible: sidebar.stage === "ready"
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTranslate("Quillory", "Downloaded and verified")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.textScale, Tokens.appFont(13, Font.DemiBold)
                    color: Tokens.primary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTranslate("Quillory", "Quillory closes and opens again in a few seconds.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.textScale, Tokens.appFont(12, Font.Normal)
                    color: Tokens.inkSecondary
                }
            }
            CTAButton {
                objectName: "restartButton"
                visible: sidebar.stage === "ready"
                Layout.fillWidth: true
                fill: Tokens.success
                buttonHeight: 44
                symbol: "arrow.clockwise"
                text: qsTranslate("Quillory", "Restart Quillory")
                hint: "↵"
                onClicked: sidebar.model.restart()
                Halo { objectName: "halo" }
            }
            QuietButton {
                objectName: "restartWhenQuit"
                visible: sidebar.stage === "ready"
                Layout.alignment: Qt.AlignHCenter
                text: qsTranslate("Quillory", "Restart When I Quit")
                hint: "esc"
                onClicked: sidebar.model.close()
            }
            CTAButton {
                objectName: "continueButton"
                visible: sidebar.stage === "installed"
                Layout.fillWidth: true
                text: qsTranslate("Quillory", "Continue")
                hint: "↵"
                onClicked: sidebar.model.close()
            }
        }
    }
}
