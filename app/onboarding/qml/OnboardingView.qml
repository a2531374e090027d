// The first-run window: the step counter with back and skip, the progress, the current step in a
// scrolling area, and the footer with the step's primary action.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

AppShell {
    id: root
    required property QtObject model
    implicitWidth: 420
    implicitHeight: 640
    hasDock: true

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScreenHeader {
            objectName: "header"
            title: root.model.headerTitle
            leading: CircleButtonSpacer {
                size: 34
                CircleButton {
                    objectName: "backButton"
                    visible: root.model.showsBack
                    systemName: "chevron.left"
                    accessibilityLabel: qsTranslate("Quillory", "Back")
                    size: 34
                    onClicked: root.model.back()
                }
            }
            trailing: Item {
                implicitWidth: root.model.showsSkip ? skipButton.implicitWidth : 34
                implicitHeight: 34
                AbstractButton {
                    id: skipButton
                    objectName: "skipButton"
                    visible: root.model.showsSkip
                    anchors.verticalCenter: parent.verticalCenter
                    padding: 0
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 4
                    bottomPadding: 4
                    text: qsTranslate("Quillory", "Skip")
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTranslate("Quillory", "Skip setup")
                    function accessiblePressAction() { if (enabled) clicked() }
                    background: null
                    contentItem: Text {
                        text: skipButton.text
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.textStyle("subheadline", Font.DemiBold)
                        color: Tokens.inkSecondary
                    }
                    onClicked: root.model.skip()
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            implicitHeight: 4
            Accessible.ignored: true
            Rectangle {
                anchors.fill: parent
                radius: 2
                color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
            }
            Rectangle {
                objectName: "progressFill"
                height: parent.height
                radius: 2
                width: parent.width * root.model.progress
                color: Tokens.ink
                Behavior on width { NumberAnimation { duration: Tokens.reduceMotion ? 200 : 340; easing.type: Easing.InOutQuad } }
            }
        }
        KitScrollView {
            id: scroller
            objectName: "stepScroller"
            scrolls: qsTranslate("Quillory", "Setup step")
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true
            horizontalPolicy: ScrollBar.AlwaysOff
            Item {
                width: scroller.availableWidth
                implicitHeight: stepLoader.implicitHeight + 32
                Loader {
                    id: stepLoader
                    objectName: "stepLoader"
                    x: 16
                    y: 12
                    width: parent.width - 32
                    sourceComponent: {
                        switch (root.model.stepName) {
                        case "microphone": return microphoneStep
                        case "transcription": return transcriptionStep
                        case "accessibility": return accessibilityStep
                        case "tryIt": return tryItStep
                        default: return welcomeStep
                        }
                    }
                    onLoaded: {
                        scroller.verticalBar.scrollTo(0)
                        fade.restart()
                    }
                    NumberAnimation {
                        id: fade
                        target: stepLoader.item
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: Tokens.reduceMotion ? 200 : 340
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }
    }

    dock: ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 8
        Item { implicitHeight: 8 }
        Text {
            objectName: "transcriptionHint"
            visible: text.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            horizontalAlignment: Text.AlignHCenter
            text: root.model.transcriptionHint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Tokens.textScale, Tokens.textStyle("caption", Font.DemiBold)
            color: Tokens.accentAmber
        }
        DockButton {
            objectName: "primaryButton"
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            dockSize: "primary"
            kind: "accent"
            text: root.model.primaryTitle
            systemName: root.model.primarySymbol
            enabled: root.model.primaryEnabled
            opacity: enabled ? 1 : 0.55
            onClicked: root.model.isPermissionStep ? root.model.permissionAction() : root.model.advance()
        }
        AbstractButton {
            id: skipStep
            objectName: "skipThisStep"
            visible: root.model.showsSkipThisStep
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            padding: 4
            text: qsTranslate("Quillory", "Skip this step")
            Accessible.role: Accessible.Button
            Accessible.name: qsTranslate("Quillory", "Skip this permission step")
            function accessiblePressAction() { if (enabled) clicked() }
            background: null
            contentItem: Text {
                text: skipStep.text
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.textStyle("subheadline", Font.DemiBold)
                color: Tokens.inkSecondary
            }
            onClicked: root.model.advance()
        }
        Item { implicitHeight: 8 }
    }

    Component { id: welcomeStep; WelcomeStep {} }
    Component { id: microphoneStep; MicrophoneStep { model: root.model } }
    Component { id: transcriptionStep; TranscriptionStep { model: root.model } }
    Component { id: accessibilityStep; AccessibilityStep { model: root.model } }
    Component { id: tryItStep; TryItStep { model: root.model; onReveal: (item) => root.reveal(item) } }

    // Scrolls the step so that the whole item shows, its top first where it is taller than the view.
    function reveal(item) {
        const flick = scroller.contentItem
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height + 12
        let y = flick.contentY
        if (bottom > y + flick.height) y = bottom - flick.height
        if (top < y) y = top
        flick.contentY = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
    }
}
