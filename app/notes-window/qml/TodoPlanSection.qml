// The note's to-dos: the offer to organise the note, the set-up card (options, "Organize"), or
// the plan: its header with the count and the options menu, the card with the groups, items,
// prompts and conversation, and the composer that corrects the plan by typing or speaking.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Column {
    id: section
    required property QtObject model     // TodoPlanModel
    spacing: 12

    readonly property real springDuration: Tokens.reduceMotion ? 200 : 340

    // The offer.
    BarButton {
        objectName: "organizeOffer"
        visible: section.model.face === "offer"
        kind: "outlined"
        barHeight: 28
        text: qsTranslate("Quillory", "Organize into to-dos")
        leading: Symbol { name: "checklist"; size: 12.5; color: Tokens.ink }
        onClicked: section.model.startSetup()
    }

    // The set-up card.
    Rectangle {
        objectName: "setupCard"
        visible: section.model.face === "setup"
        width: section.width
        height: setup.implicitHeight + 32
        radius: 14
        color: Tokens.controlFill
        border.width: 1
        border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
        Column {
            id: setup
            x: 16; y: 16
            width: parent.width - 32
            spacing: 12
            Text {
                text: qsTranslate("Quillory", "Organize into to-dos")
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.textStyle("subheadline", Font.DemiBold)
                color: Tokens.ink
            }
            SwitchRow { objectName: "defaultTimes"; label: qsTranslate("Quillory", "Suggest times"); key: "defaultTimes" }
            SwitchRow { objectName: "defaultPrompts"; label: qsTranslate("Quillory", "Write prompts for work tasks"); key: "defaultPrompts" }
            Text {
                objectName: "setupError"
                visible: text.length > 0
                width: parent.width
                text: section.model.planError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Tokens.textScale, Tokens.textStyle("footnote")
                color: Tokens.recording
            }
            Item {
                width: parent.width
                height: organize.height
                Row {
                    anchors.right: parent.right
                    spacing: 12
                    BarButton {
                        objectName: "cancelSetup"
                        visible: !section.model.isPlanning
                        anchors.verticalCenter: parent.verticalCenter
                        kind: "plain"
                        text: qsTranslate("Quillory", "Cancel")
                        onClicked: section.model.cancelSetup()
                    }
                    AbstractButton {
                        id: organize
                        objectName: "organizeButton"
                        enabled: section.model.canOrganize
                        opacity: enabled || section.model.isPlanning ? 1 : 0.4
                        implicitWidth: organizeRow.implicitWidth + 32
                        implicitHeight: organizeRow.implicitHeight + 16
                        Accessible.role: Accessible.Button
                        Accessible.name: organizeText.text
                        function accessiblePressAction() { if (enabled) clicked() }
                        background: Rectangle { radius: height / 2; color: Tokens.ink }
                        contentItem: PressableStyle {
                            pressed: organize.down
                            pressScale: 0.97
                            dim: 0.82
                            Row {
                                id: organizeRow
                                anchors.centerIn: parent
                                spacing: 8
                                AISpinner { visible: section.model.isPlanning; anchors.verticalCenter: parent.verticalCenter; size: 13; lineWidth: 2 }
                                Text {
                                    id: organizeText
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: section.model.isPlanning ? qsTranslate("Quillory", "Organizing…") : qsTranslate("Quillory", "Organize")
                                    textFormat: Text.PlainText
                                    font: Tokens.textScale, Tokens.appFont(14.5, Font.DemiBold)
                                    color: Tokens.surface
                                }
                            }
                        }
                        onClicked: section.model.organize()
                    }
                }
            }
        }
    }

    // The plan: header, card, composer.
    Item {
        objectName: "planHeader"
        visible: section.model.face === "plan"
        width: section.width
        height: 28
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTranslate("Quillory", "To-dos")
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.textStyle("subheadline", Font.DemiBold)
                color: Tokens.inkSecondary
            }
            Text {
                objectName: "todoProgress"
                anchors.verticalCenter: parent.verticalCenter
                text: section.model.progress
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(11, Font.Medium, true)
                color: Tokens.inkTertiary
            }
            AISpinner { visible: section.model.isPlanning; anchors.verticalCenter: parent.verticalCenter; size: 12; lineWidth: 2 }
        }
        AbstractButton {
            id: optionsButton
            objectName: "todoOptions"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            enabled: !section.model.isPlanning
            opacity: enabled ? 1 : 0.45
            implicitWidth: 17 + 16
            implicitHeight: 17 + 8
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: qsTranslate("Quillory", "To-do options")
            function accessiblePressAction() { if (enabled) clicked() }
            contentItem: Item { Symbol { anchors.centerIn: parent; name: "ellipsis.circle"; size: 17; color: Tokens.accent } }
            onClicked: optionsMenu.open()
            // Below the button, its right edge on the button's.
            PopupMenu {
                id: optionsMenu
                objectName: "todoOptionsMenu"
                x: optionsButton.width - width
                y: optionsButton.height + 4
                PopupMenuItem { objectName: "updatePlan"; text: qsTranslate("Quillory", "Update from transcript"); onTriggered: section.model.update() }
                PopupMenuItem {
                    objectName: "planTimes"
                    checkable: true
                    checked: section.model.planTimes
                    text: qsTranslate("Quillory", "Suggest times")
                    onTriggered: section.model.setPlanTimes(checked)
                }
                PopupMenuItem {
                    objectName: "planPrompts"
                    checkable: true
                    checked: section.model.planPrompts
                    text: qsTranslate("Quillory", "Write prompts for work tasks")
                    onTriggered: section.model.setPlanPrompts(checked)
                }
                PopupMenuSeparator {}
                PopupMenuItem { objectName: "copyChecklist"; text: qsTranslate("Quillory", "Copy as checklist"); onTriggered: section.model.copyChecklist() }
                PopupMenuItem {
                    objectName: "copyAllPrompts"
                    visible: section.model.hasPrompts
                    height: visible ? implicitHeight : 0
                    text: qsTranslate("Quillory", "Copy all prompts")
                    onTriggered: section.model.copyAllPrompts()
                }
                PopupMenuItem {
                    objectName: "undoPlan"
                    visible: section.model.canUndo
                    height: visible ? implicitHeight : 0
                    text: qsTranslate("Quillory", "Undo last change")
                    onTriggered: section.model.undo()
                }
                PopupMenuSeparator {}
                PopupMenuItem {
                    objectName: "removePlan"
                    text: qsTranslate("Quillory", "Remove to-dos")
                    destructive: true
                    onTriggered: section.model.remove()
                }
            }
        }
    }

    Rectangle {
        objectName: "planCard"
        visible: section.model.face === "plan"
        width: section.width
        height: card.implicitHeight + 32
        radius: 14
        color: Tokens.controlFill
        border.width: 1
        border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
        opacity: section.model.isPlanning ? 0.6 : 1
        Behavior on opacity { NumberAnimation { duration: section.springDuration } }
        Column {
            id: card
            x: 16; y: 16
            width: parent.width - 32
            spacing: 16
            Repeater {
                model: section.model.groups
                TodoGroupBlock {
                    required property var modelData
                    width: card.width
                    group: modelData
                    onToggle: (id) => section.model.toggleItem(id)
                    onTogglePrompt: (id) => section.model.togglePrompt(id)
                    onCopyPrompt: (id) => section.model.copyPrompt(id)
                }
            }
            // The conversation: the latest reply, or every turn.
            Row {
                objectName: "latestReply"
                visible: section.model.latestReply.length > 0
                width: card.width
                spacing: 6
                Symbol { name: "sparkles"; size: 12; color: Tokens.inkSecondary }
                Text {
                    width: parent.width - 18
                    text: section.model.latestReply
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.textScale, Tokens.textStyle("footnote")
                    color: Tokens.inkSecondary
                }
            }
            Column {
                objectName: "conversation"
                visible: section.model.turns.length > 0
                width: card.width
                spacing: 8
                Repeater {
                    model: section.model.turns
                    Item {
                        required property var modelData
                        readonly property bool fromUser: modelData.role === "user"
                        width: card.width
                        height: bubble.height
                        Rectangle {
                            id: bubble
                            x: parent.fromUser ? parent.width - width : 0
                            width: Math.min(bubbleText.implicitWidth + 24, parent.width - 20)
                            height: bubbleText.implicitHeight + 16
                            radius: 10
                            color: parent.fromUser ? Tokens.accent : (Tokens.dark, Tokens.primaryAt(0.06))
                            Text {
                                id: bubbleText
                                x: 12; y: 8
                                width: parent.width - 24
                                text: modelData.text
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: Tokens.textScale, Tokens.textStyle("footnote")
                                color: parent.parent.fromUser ? "white" : Tokens.ink
                            }
                        }
                    }
                }
            }
            AbstractButton {
                objectName: "conversationToggle"
                visible: section.model.hasConversation
                implicitWidth: toggleText.implicitWidth
                implicitHeight: toggleText.implicitHeight + 4
                Accessible.role: Accessible.Button
                Accessible.name: toggleText.text
                function accessiblePressAction() { if (enabled) clicked() }
                contentItem: Text {
                    id: toggleText
                    text: section.model.showsConversation ? qsTranslate("Quillory", "Hide conversation") : qsTranslate("Quillory", "Show conversation")
                    textFormat: Text.PlainText
                    font: Tokens.textScale, Tokens.textStyle("caption", Font.DemiBold)
                    color: Tokens.accent
                }
                onClicked: section.model.toggleConversation()
            }
            Text {
                objectName: "planError"
                visible: text.length > 0
                width: card.width
                text: section.model.planError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Tokens.textScale, Tokens.textStyle("footnote")
                color: Tokens.recording
            }
        }
    }

    // The composer.
    Column {
        visible: section.model.face === "plan"
        width: section.width
        spacing: 4
        Rectangle {
            width: parent.width
            height: composer.implicitHeight + 16
            radius: 10
            color: (Tokens.dark, Tokens.primaryAt(0.06))
            Row {
                id: composer
                x: 12; y: 8
                width: parent.width - 24
                spacing: 8
                AbstractButton {
                    id: mic
                    objectName: "speakButton"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: !section.model.micDisabled
                    implicitWidth: 22; implicitHeight: 22
                    Accessible.role: Accessible.Button
                    Accessible.name: section.model.isRecordingCorrection ? qsTranslate("Quillory", "Stop & update to-dos") : qsTranslate("Quillory", "Say what to change")
                    function accessiblePressAction() { if (enabled) clicked() }
                    contentItem: Item {
                        Symbol {
                            id: micSymbol
                            anchors.centerIn: parent
                            name: section.model.isRecordingCorrection ? "stop.circle.fill" : "mic.circle.fill"
                            size: 20
                            color: section.model.isRecordingCorrection ? Tokens.recording : section.model.micDisabled ? Tokens.inkSecondary : Tokens.accent
                            SequentialAnimation on opacity {
                                running: section.model.isRecordingCorrection && !section.model.isRecordingPaused && !Tokens.reduceMotion
                                loops: Animation.Infinite
                                onRunningChanged: if (!running) micSymbol.opacity = 1
                                NumberAnimation { to: 0.45; duration: 600; easing.type: Easing.InOutQuad }
                                NumberAnimation { to: 1; duration: 600; easing.type: Easing.InOutQuad }
                            }
                        }
                    }
                    onClicked: section.model.speak()
                }
                TextArea {
                    id: field
                    objectName: "correctionField"
                    width: parent.width - 60
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: qsTranslate("Quillory", "Tell it what to change…")
                    placeholderTextColor: Tokens.inkTertiary
                    text: section.model.correction
                    onTextChanged: if (text !== section.model.correction) section.model.correction = text
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font: Tokens.textScale, Tokens.textStyle("subheadline")
                    color: Tokens.ink
                    background: null
                    padding: 0
                    // One to four lines.
                    height: Math.min(Math.max(implicitHeight, contentHeight), 4 * (font.pixelSize > 0 ? font.pixelSize : 13) * 1.35)
                    Accessible.name: qsTranslate("Quillory", "Tell it what to change…")
                    Keys.onPressed: (event) => {
                        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !(event.modifiers & Qt.ShiftModifier)) {
                            section.model.send()
                            event.accepted = true
                        }
                    }
                }
                AbstractButton {
                    objectName: "sendButton"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: section.model.canSend
                    implicitWidth: 22; implicitHeight: 22
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTranslate("Quillory", "Send")
                    function accessiblePressAction() { if (enabled) clicked() }
                    contentItem: Item { Symbol { anchors.centerIn: parent; name: "arrow.up.circle.fill"; size: 20; color: section.model.canSend ? Tokens.accent : Tokens.inkSecondary } }
                    onClicked: section.model.send()
                }
            }
        }
        Text {
            objectName: "correctionLive"
            visible: text.length > 0
            width: parent.width
            leftPadding: 12; rightPadding: 12
            text: section.model.liveText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideLeft
            font: Tokens.textScale, Tokens.textStyle("footnote")
            color: Tokens.inkSecondary
        }
    }

    // A labelled switch bound to a Boolean of the model.
    component SwitchRow: Item {
        property string label
        property string key
        width: setup.width
        height: Math.max(labelText.implicitHeight, toggle.implicitHeight)
        Text {
            id: labelText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - toggle.width - 12
            text: parent.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Tokens.textScale, Tokens.textStyle("subheadline")
            color: Tokens.ink
        }
        SettingsSwitch {
            id: toggle
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            target: section.model
            key: parent.key
            Accessible.name: parent.label
        }
    }
}
