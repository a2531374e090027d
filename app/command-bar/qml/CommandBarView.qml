// The command bar over one CommandBarSession: a header (the application, what is changed, the
// model), the area of the session's phase (the text and the instruction row with the menu or the
// combined edit; the streamed result with its changes; the notices after an unchanged or failed
// request), and a footer of key hints; after a delivery only the delivery report. Keys are the
// controller's; the view only shows them. 580 wide; its height follows the content.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

Item {
    id: bar
    required property QtObject session
    readonly property string phase: session.phase
    readonly property bool delivered: phase === "delivered"
    readonly property color quietFill: (Tokens.dark, Tokens.primaryAt(0.06))
    readonly property color highlightFill: Tokens.primaryAt(Tokens.increaseContrast ? 0.14 : 0.075)
    readonly property var gradientColors: Tokens.accentGradient
    // Whether the desktop blends the window with what lies below it. Without a compositor the
    // card is an opaque panel with square corners: its translucent fill would show as flat grey,
    // and the window's shape, which has no soft edge, would leave rounded corners jagged.
    property bool composited: true
    // The window is cut to this card.
    readonly property real cornerRadius: composited ? 16 : 0

    width: 580
    implicitWidth: 580
    implicitHeight: content.implicitHeight

    function tintNamed(name) {
        return name === "green" ? Tokens.accentGreen : name === "amber" ? Tokens.accentAmber : Tokens.recording
    }

    Rectangle {
        id: chrome
        anchors.fill: parent
        radius: bar.cornerRadius
        readonly property color edge: Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)
        objectName: "card"
        // Opaque with a compositor too: nothing blurs what lies behind, and text over the desktop
        // seen through would be hard to read.
        color: Tokens.surfaceRaised
        border.width: 1
        // The outline lies over the window's transparent clear colour: opaque without a compositor.
        border.color: bar.composited ? edge : Qt.tint(Tokens.surfaceRaised, edge)
    }

    // The bar moves when dragged by its background.
    WindowDragArea {
        objectName: "dragArea"
        anchors.fill: parent
    }

    ColumnLayout {
        id: content
        width: bar.width
        spacing: 0

        // --- the delivery report
        Banner {
            objectName: "deliveredBanner"
            visible: bar.delivered
            Layout.fillWidth: true
            Layout.margins: 12
            symbol: bar.session.deliveredNotice.symbol || ""
            tint: bar.tintNamed(bar.session.deliveredNotice.tint || "green")
            title: bar.session.deliveredNotice.title || ""
            message: bar.session.deliveredNotice.message || ""
        }

        // --- header
        RowLayout {
            objectName: "header"
            visible: !bar.delivered
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            spacing: 8
            AppGlyph {
                objectName: "appGlyph"
                bundleID: bar.session.bundleID
                size: 18
            }
            Text {
                objectName: "sourceLabel"
                text: bar.session.sourceLabel
                textFormat: Text.PlainText
                font: Tokens.textStyle("caption")
                color: Tokens.inkSecondary
            }
            Text {
                objectName: "quotedLine"
                visible: bar.session.quotedLine !== undefined
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: "\u201C" + (bar.session.quotedLine || "") + "\u201D"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Tokens.textStyle("caption").family
                font.pointSize: Tokens.textStyle("caption").pointSize
                font.italic: true
                color: Tokens.inkTertiary
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8; visible: bar.session.quotedLine === undefined }
            ModelMenu {}
        }

        // --- composing, listening, transcribing
        ColumnLayout {
            objectName: "composer"
            visible: bar.phase === "composing" || bar.phase === "listening" || bar.phase === "transcribing"
            Layout.fillWidth: true
            spacing: 0

            ColumnLayout {
                objectName: "lastDictationSource"
                visible: bar.session.targetKind === "lastDictation"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 8
                spacing: 6
                Text {
                    text: qsTr("Nothing is selected, so this edits what you just dictated:")
                    font: Tokens.textStyle("caption")
                    color: Tokens.inkSecondary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: dictated.implicitHeight + 16
                    radius: 10
                    color: bar.quietFill
                    Text {
                        id: dictated
                        x: 8
                        y: 8
                        width: parent.width - 16
                        text: bar.session.source
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: Tokens.textStyle("callout")
                        color: Tokens.ink
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            ColumnLayout {
                objectName: "typedSource"
                visible: bar.session.targetKind === "typed"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 8
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        text: qsTr("Select text in another app, or paste it here.")
                        font: Tokens.textStyle("caption")
                        color: Tokens.inkSecondary
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Item { Layout.fillWidth: true }
                    PlainButton {
                        objectName: "pasteButton"
                        symbol: "doc.on.clipboard"
                        label: qsTr("Paste")
                        onClicked: bar.session.pasteSource()
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: Math.max(48, Math.min(110, editor.implicitHeight + 12))
                    radius: 10
                    color: bar.quietFill
                    KitScrollView {
                        anchors.fill: parent
                        anchors.margins: 6
                        scrolls: qsTr("Text to change")
                        // The text wraps, so it is as wide as the view; its own width would make a loop
                        contentWidth: availableWidth
                        TextArea {
                            id: editor
                            objectName: "sourceEditor"
                            Accessible.name: qsTr("Text to change")
                            text: bar.session.source
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            font: Tokens.textStyle("callout")
                            color: Tokens.ink
                            background: null
                            padding: 0
                            onTextChanged: if (text !== bar.session.source) bar.session.source = text
                        }
                    }
                }
            }

            // The instruction row
            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 10
                Layout.bottomMargin: 2
                implicitHeight: 42
                radius: 11
                color: bar.quietFill
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 4
                    spacing: 8
                    GradientSymbol { name: "sparkles"; size: 14 }
                    TextField {
                        id: field
                        objectName: "commandField"
                        Accessible.name: qsTr("Instruction")
                        Layout.fillWidth: true
                        Layout.preferredHeight: 22
                        text: bar.session.instruction
                        placeholderText: qsTr("Type a change, pick one below, or hold the shortcut and speak")
                        placeholderTextColor: Tokens.inkTertiary
                        readOnly: bar.phase !== "composing"
                        font: Tokens.appFont(15)
                        color: Tokens.ink
                        background: null
                        padding: 0
                        leftPadding: 0
                        verticalAlignment: TextInput.AlignVCenter
                        property int appliedFocusToken: -1
                        onTextEdited: bar.session.instruction = text
                        function applyFocus() {
                            if (readOnly || bar.session.focusToken === appliedFocusToken) return
                            appliedFocusToken = bar.session.focusToken
                            Qt.callLater(function() { field.forceActiveFocus(); field.cursorPosition = field.text.length })
                        }
                        Connections {
                            target: bar.session
                            function onChanged() { field.applyFocus() }
                        }
                        Component.onCompleted: applyFocus()
                        onReadOnlyChanged: applyFocus()
                    }
                    MicButton {
                        objectName: "micButton"
                        listening: bar.phase === "listening"
                        level: bar.session.voice ? bar.session.voice.level : 0
                        onClicked: bar.session.toggleListening()
                    }
                }
            }

            Banner {
                objectName: "listeningBanner"
                visible: bar.phase === "listening"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 8
                Layout.bottomMargin: 12
                symbol: "mic.fill"
                tint: Tokens.recording
                title: qsTr("Listening for your instruction")
                message: qsTr("Let go of the shortcut, or press Return, to run it. Esc cancels. Your text is untouched until you apply the result.")
            }

            RowLayout {
                objectName: "transcribingRow"
                visible: bar.phase === "transcribing"
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 8
                Layout.bottomMargin: 12
                spacing: 8
                KitBusyIndicator { running: visible; implicitWidth: 16; implicitHeight: 16 }
                Text {
                    text: qsTr("Transcribing your instruction…")
                    font: Tokens.textStyle("callout")
                    color: Tokens.inkSecondary
                }
            }

            MenuList {
                visible: bar.phase === "composing" && !bar.session.combining
                Layout.fillWidth: true
            }
            CombinePanel {
                visible: bar.phase === "composing" && bar.session.combining
                Layout.fillWidth: true
            }
        }

        // --- the result
        ResultPanel {
            visible: bar.phase === "generating" || bar.phase === "preview"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
        }

        // --- unchanged and failed
        ColumnLayout {
            objectName: "unchangedView"
            visible: bar.phase === "unchanged"
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            Banner {
                Layout.fillWidth: true
                symbol: "equal.circle.fill"
                tint: Tokens.accentAmber
                title: bar.session.unchangedNotice.title
                message: bar.session.unchangedNotice.message
            }
            ChoiceButton {
                objectName: "retryStronger"
                visible: bar.session.unchangedNotice.retryOffered
                Layout.fillWidth: true
                symbol: "arrow.clockwise"
                title: bar.session.unchangedNotice.retryTitle
                hint: "Ctrl+R"
                highlighted: true
                onClicked: bar.session.retry()
            }
            ChoiceButton {
                Layout.fillWidth: true
                symbol: "pencil"
                title: qsTr("Edit the instruction")
                hint: "Tab"
                onClicked: bar.session.edit()
            }
        }
        ColumnLayout {
            objectName: "failureView"
            visible: bar.phase === "failed"
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            Banner {
                Layout.fillWidth: true
                symbol: "exclamationmark.triangle.fill"
                tint: Tokens.recording
                title: qsTr("That didn't work")
                message: bar.session.failureMessage
            }
            ChoiceButton {
                objectName: "tryAgain"
                visible: bar.session.hasRequest
                Layout.fillWidth: true
                symbol: "arrow.clockwise"
                title: qsTr("Try again")
                hint: "Ctrl+R"
                onClicked: bar.session.retry()
            }
            ChoiceButton {
                Layout.fillWidth: true
                symbol: "pencil"
                title: qsTr("Edit the instruction")
                hint: "\u21B5"
                highlighted: true
                onClicked: bar.session.edit()
            }
        }

        // --- footer
        Rectangle {
            objectName: "footer"
            visible: !bar.delivered
            Layout.fillWidth: true
            // Room for a description of two lines whatever is highlighted, so that the bar keeps
            // its height as the highlight moves.
            implicitHeight: Math.max(footerRow.implicitHeight, 2 * captionMetrics.lineSpacing) + 12
            FontMetrics { id: captionMetrics; font: Tokens.textStyle("caption") }
            color: "transparent"
            // Inside the card's outline: square at the top, and at the bottom the card's corners
            // (square too without a compositor). One shape, its top corners cut off by the clip,
            // so that the tint lies once over every point.
            Item {
                objectName: "footerTint"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                Rectangle {
                    objectName: "footerShape"
                    y: -radius
                    width: parent.width
                    height: parent.height + radius
                    radius: Math.max(0, bar.cornerRadius - 1)
                    color: (Tokens.dark, Tokens.primaryAt(0.036))
                }
            }
            RowLayout {
                id: footerRow
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 12
                readonly property var entry: bar.phase === "composing" && !bar.session.combining
                                             ? bar.session.highlightedEntry : null
                KeyHint {
                    objectName: "firstHint"
                    keys: footerRow.entry ? "\u21B5" : (bar.session.keyHints.length > 0 ? bar.session.keyHints[0].keys : "")
                    label: footerRow.entry ? footerRow.entry.footerLabel
                                           : (bar.session.keyHints.length > 0 ? bar.session.keyHints[0].label : "")
                    emphasized: true
                }
                Text {
                    objectName: "entryDetail"
                    visible: footerRow.entry !== null && footerRow.entry !== undefined
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    text: footerRow.entry ? footerRow.entry.detail : ""
                    textFormat: Text.PlainText
                    // An action's description is two sentences: the footer grows a line for it.
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: Tokens.textStyle("caption")
                    color: Tokens.inkSecondary
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 8; visible: !footerRow.entry }
                Repeater {
                    model: footerRow.entry ? [] : bar.session.keyHints.slice(1)
                    KeyHint {
                        required property var modelData
                        keys: modelData.keys
                        label: modelData.label
                    }
                }
                KeyHint {
                    visible: footerRow.entry !== null && footerRow.entry !== undefined
                    keys: "esc"
                    label: qsTr("Close")
                }
            }
        }
    }

    // ------------------------------------------------------------------ pieces

    component GradientSymbol: Item {
        property string name
        property real size: 14
        implicitWidth: size
        implicitHeight: size
        Symbol {
            id: glyph
            anchors.fill: parent
            name: parent.name
            size: parent.size
            color: bar.gradientColors[0]
        }
    }

    component Banner: Rectangle {
        id: banner
        property string symbol
        property color tint
        property string title
        property string message
        implicitHeight: bannerRow.implicitHeight + 24
        radius: 10
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.1)
        RowLayout {
            id: bannerRow
            x: 12
            y: 12
            width: banner.width - 24
            spacing: 8
            Symbol {
                Layout.alignment: Qt.AlignTop
                name: banner.symbol
                size: 15
                color: banner.tint
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: banner.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.textStyle("callout", Font.DemiBold)
                    color: Tokens.ink
                }
                Text {
                    Layout.fillWidth: true
                    text: banner.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.textStyle("callout")
                    color: Tokens.inkSecondary
                }
            }
        }
    }

    component KeyHint: Row {
        property string keys
        property string label
        property bool emphasized: false
        spacing: 5
        Rectangle {
            visible: parent.keys.length > 0
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: capText.implicitWidth + 10
            implicitHeight: capText.implicitHeight + 2
            radius: 4
            color: bar.quietFill
            border.width: 1
            border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
            Text {
                id: capText
                anchors.centerIn: parent
                text: parent.parent.keys
                textFormat: Text.PlainText
                font: Tokens.textStyle("caption2", Font.DemiBold)
                color: parent.parent.emphasized ? Tokens.ink : Tokens.inkSecondary
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.label
            textFormat: Text.PlainText
            font: Tokens.textStyle("caption", parent.emphasized ? Font.DemiBold : Font.Normal)
            color: parent.emphasized ? Tokens.ink : Tokens.inkSecondary
        }
    }

    component ChoiceButton: AbstractButton {
        function accessiblePressAction() { if (enabled) clicked() }  // a screen reader's press
        id: choice
        property string symbol
        property string title
        property string hint
        property bool highlighted: false
        implicitHeight: choiceRow.implicitHeight + 10
        background: Rectangle { radius: 9; color: choice.highlighted ? bar.highlightFill : "transparent" }
        leftPadding: 8
        rightPadding: 8
        topPadding: 5
        bottomPadding: 5
        contentItem: RowLayout {
            id: choiceRow
            spacing: 12
            Rectangle {
                implicitWidth: 26
                implicitHeight: 26
                radius: 7
                color: bar.quietFill
                Symbol { anchors.centerIn: parent; name: choice.symbol; size: 12; color: Tokens.ink }
            }
            Text {
                Layout.fillWidth: true
                text: choice.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Tokens.textStyle("callout", Font.Medium)
                color: Tokens.ink
            }
            Text {
                text: choice.hint
                textFormat: Text.PlainText
                font: Tokens.textStyle("caption")
                color: Tokens.inkTertiary
            }
        }
        Accessible.name: title
    }

    component PlainButton: AbstractButton {
        function accessiblePressAction() { if (enabled) clicked() }
        id: plain
        property string symbol
        property string label
        implicitWidth: plainRow.implicitWidth
        implicitHeight: plainRow.implicitHeight
        contentItem: Row {
            id: plainRow
            spacing: 4
            Symbol { name: plain.symbol; size: 11; color: Tokens.ink; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: plain.label
                font: Tokens.textStyle("caption", Font.DemiBold)
                color: Tokens.ink
            }
        }
        Accessible.name: label
    }

    component MicButton: AbstractButton {
        function accessiblePressAction() { if (enabled) clicked() }
        id: mic
        property bool listening: false
        property real level: 0
        implicitWidth: 38
        implicitHeight: 38
        ToolTip.text: qsTr("Speak the instruction")
        ToolTip.visible: hovered
        Accessible.name: qsTr("Speak the instruction")
        contentItem: Item {
            // Back to front: the disc, the level ring, the symbol.
            Rectangle {
                objectName: "micDisc"
                anchors.centerIn: parent
                width: 26
                height: 26
                radius: 13
                color: mic.listening ? Tokens.recording : bar.quietFill
            }
            Rectangle {
                id: ring
                objectName: "levelRing"
                // The ring swells with the level: a spring, or a short ease with Reduce Motion.
                readonly property real target: 26 + 10 * mic.level
                property real sprung: target
                property real eased: target
                Behavior on sprung {
                    enabled: !Tokens.reduceMotion
                    SpringMotion { objectName: "ringSpring"; response: 0.2; dampingFraction: 0.72 }
                }
                Behavior on eased {
                    enabled: Tokens.reduceMotion
                    NumberAnimation { objectName: "ringEase"; duration: 120; easing.type: Easing.InOutQuad }
                }
                anchors.centerIn: parent
                visible: mic.listening
                width: Tokens.reduceMotion ? eased : sprung
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 4
                border.color: Qt.rgba(Tokens.recording.r, Tokens.recording.g, Tokens.recording.b, 0.35)
            }
            Symbol {
                objectName: "micSymbol"
                anchors.centerIn: parent
                name: mic.listening ? "waveform" : "mic.fill"
                size: 11
                color: mic.listening ? "white" : Tokens.inkSecondary
            }
        }
    }

    component ModelMenu: AbstractButton {
        function accessiblePressAction() { if (enabled) clicked() }
        id: modelMenu
        objectName: "modelMenu"
        Accessible.name: qsTr("Model for this request: %1").arg(modelLabel.text)
        readonly property string base: bar.session.commandModelName
        readonly property string stronger: bar.session.strongerModelName
        implicitWidth: modelLabel.implicitWidth + 16
        implicitHeight: modelLabel.implicitHeight + 4
        ToolTip.text: qsTr("Model for this request")
        ToolTip.visible: hovered
        background: Rectangle { radius: height / 2; color: bar.quietFill }
        contentItem: Text {
            id: modelLabel
            horizontalAlignment: Text.AlignHCenter
            text: bar.session.useStronger ? modelMenu.stronger : modelMenu.base
            textFormat: Text.PlainText
            font: Tokens.textStyle("caption2", Font.DemiBold)
            color: Tokens.ink
        }
        onClicked: menu.popup()
        PopupMenu {
            id: menu
            PopupMenuItem {
                text: modelMenu.base
                onTriggered: bar.session.useStronger = false
            }
            PopupMenuItem {
                visible: modelMenu.stronger.length > 0 && modelMenu.stronger !== modelMenu.base
                height: visible ? implicitHeight : 0
                text: qsTr("%1 (stronger)").arg(modelMenu.stronger)
                onTriggered: bar.session.useStronger = true
            }
        }
    }

    component MenuRow: AbstractButton {
        function accessiblePressAction() { if (enabled) clicked() }
        id: row
        required property var entry
        implicitWidth: 120
        readonly property bool isHighlighted: entry.id === bar.session.highlightedID
        readonly property bool neutralTint: entry.group === "combine" || entry.group === "recent" || entry.group === "instruction"
        implicitHeight: rowLayout.implicitHeight + 10
        hoverEnabled: true
        onHoveredChanged: if (hovered) bar.session.highlightedID = entry.id
        onClicked: bar.session.runItemWithID(entry.id)
        ToolTip.text: entry.detail.length > 0 ? entry.detail : entry.title
        ToolTip.visible: hovered
        ToolTip.delay: 800
        Accessible.name: entry.title
        Accessible.description: entry.detail
        Accessible.selected: isHighlighted
        background: Rectangle { radius: 8; color: row.isHighlighted ? bar.highlightFill : "transparent" }
        leftPadding: 8
        rightPadding: 8
        topPadding: 5
        bottomPadding: 5
        contentItem: RowLayout {
            id: rowLayout
            spacing: 9
            Rectangle {
                implicitWidth: 22
                implicitHeight: 22
                radius: 6
                readonly property color tint: row.neutralTint ? Tokens.inkSecondary : Tokens.inkSecondary
                color: row.entry.group === "recent" ? bar.quietFill : Qt.rgba(tint.r, tint.g, tint.b, 0.13)
                Symbol { anchors.centerIn: parent; name: row.entry.symbol; size: 11; color: parent.tint }
            }
            // Shrinks (and elides) where the row is narrow; never grows past its text. Whole
            // pixels: a fraction short of the text's width would elide its last word.
            Text {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.preferredWidth: Math.ceil(implicitWidth)
                Layout.maximumWidth: Math.ceil(implicitWidth)
                text: row.entry.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Tokens.appFont(13, Font.Medium)
                color: Tokens.ink
            }
            Rectangle {
                id: badge
                visible: row.entry.suggested
                implicitWidth: badgeText.implicitWidth + 10
                implicitHeight: badgeText.implicitHeight + 2
                radius: height / 2
                color: bar.highlightFill
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: bar.session.appName.toUpperCase()
                    textFormat: Text.PlainText
                    font: Tokens.appFont(8.5, Font.Bold)
                    color: Tokens.ink
                }
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
            Row {
                visible: row.entry.group === "language"
                spacing: 3
                Repeater {
                    model: [{ code: "EN", language: "English" }, { code: "DE", language: "German" }]
                    AbstractButton {
                        function accessiblePressAction() { if (enabled) clicked() }
                        function accessibleToggleAction() { if (enabled) clicked() }
                        required property var modelData
                        readonly property bool selected: bar.session.translateLanguage === modelData.language
                        implicitWidth: chipText.implicitWidth + 12
                        implicitHeight: chipText.implicitHeight + 4
                        Accessible.name: modelData.language
                        Accessible.selected: selected
                        background: Rectangle { radius: 5; color: parent.selected ? Tokens.ink : bar.quietFill }
                        contentItem: Text {
                            id: chipText
                            horizontalAlignment: Text.AlignHCenter
                            text: parent.modelData.code
                            font: Tokens.appFont(10, Font.Bold)
                            color: parent.selected ? Tokens.surface : Tokens.inkSecondary
                        }
                        onClicked: bar.session.translateLanguage = modelData.language
                    }
                }
            }
            Text {
                visible: row.entry.date.length > 0
                text: row.entry.date
                textFormat: Text.PlainText
                font: Tokens.textStyle("caption2")
                color: Tokens.inkTertiary
            }
            Text {
                visible: row.entry.keys.length > 0
                text: row.entry.keys
                font: Tokens.appFont(10, Font.DemiBold)
                color: Tokens.inkTertiary
            }
        }
    }

    component MenuList: ColumnLayout {
        objectName: "menuList"
        spacing: 0
        // The sections while nothing is typed, else the matches.
        RowLayout {
            id: columnsRow
            visible: !bar.session.showsMatches
            Layout.fillWidth: true
            Layout.maximumWidth: bar.width - 16
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 4
            spacing: 12
            // Two columns that share the width evenly, whatever their rows would like.
            readonly property real columnWidth: (bar.width - 16 - spacing) / 2
            Repeater {
                model: bar.session.menuColumns.slice(0, 2)
                ColumnLayout {
                    required property var modelData
                    Layout.preferredWidth: columnsRow.columnWidth
                    Layout.maximumWidth: columnsRow.columnWidth
                    Layout.minimumWidth: 0
                    Layout.alignment: Qt.AlignTop
                    spacing: 0
                    Repeater {
                        model: parent.modelData
                        MenuSection { Layout.fillWidth: true }
                    }
                }
            }
        }
        ColumnLayout {
            visible: !bar.session.showsMatches
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.bottomMargin: 8
            spacing: 0
            Repeater {
                model: bar.session.menuColumns.length > 2 ? bar.session.menuColumns[2] : []
                MenuSection { Layout.fillWidth: true }
            }
        }
        ColumnLayout {
            objectName: "matchList"
            visible: bar.session.showsMatches
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            spacing: 0
            Repeater {
                model: bar.session.showsMatches ? bar.session.matchItems : []
                MenuRow {
                    required property var modelData
                    entry: modelData
                    Layout.fillWidth: true
                }
            }
        }
    }

    component MenuSection: ColumnLayout {
        required property var modelData
        spacing: 0
        Text {
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 10
            Layout.bottomMargin: 3
            text: parent.modelData.title
            font: Tokens.appFont(10, Font.Bold)
            color: Tokens.inkTertiary
        }
        Repeater {
            model: parent.modelData.rows
            MenuRow {
                required property var modelData
                entry: modelData
                Layout.fillWidth: true
            }
        }
    }

    component CombinePanel: ColumnLayout {
        objectName: "combinePanel"
        spacing: 7
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        Layout.bottomMargin: 10
        RowLayout {
            Layout.fillWidth: true
            Text {
                text: qsTr("Combine changes").toUpperCase()
                font: Tokens.appFont(10, Font.Bold)
                color: Tokens.inkTertiary
            }
            Item { Layout.fillWidth: true }
            AbstractButton {
                function accessiblePressAction() { if (enabled) clicked() }
                objectName: "combineBack"
                Accessible.name: backText.text
                implicitWidth: backText.implicitWidth
                implicitHeight: backText.implicitHeight
                contentItem: Text {
                    id: backText
                    text: qsTr("Back")
                    font: Tokens.textStyle("caption", Font.DemiBold)
                    color: Tokens.ink
                }
                onClicked: bar.session.combining = false
            }
        }
        Repeater {
            model: [
                { title: qsTr("Length"), choices: [qsTr("Shorter"), qsTr("Keep"), qsTr("Longer")] },
                { title: qsTr("Tone"), choices: [qsTr("Casual"), qsTr("Keep"), qsTr("Formal")] },
                { title: qsTr("Format"), choices: [qsTr("Keep"), qsTr("Bullets"), qsTr("To-dos"), qsTr("Email")] },
                { title: qsTr("Language"), choices: [qsTr("Keep"), qsTr("English"), qsTr("German")] }
            ]
            RowLayout {
                id: comboRow
                required property var modelData
                required property int index
                readonly property bool keyboardRow: bar.session.comboRow === index
                Layout.fillWidth: true
                spacing: 10
                Text {
                    Layout.preferredWidth: 70 * Tokens.textScale
                    text: comboRow.modelData.title.toUpperCase()
                    font: Tokens.appFont(10, Font.Bold)
                    color: comboRow.keyboardRow ? Tokens.ink : Qt.rgba(Tokens.inkSecondary.r, Tokens.inkSecondary.g, Tokens.inkSecondary.b, 0.7)
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: segments.implicitHeight + 4
                    radius: 9
                    color: bar.quietFill
                    border.width: comboRow.keyboardRow ? 1 : 0
                    border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)
                    RowLayout {
                        id: segments
                        anchors.fill: parent
                        anchors.margins: 2
                        spacing: 2
                        Repeater {
                            model: comboRow.modelData.choices
                            AbstractButton {
                                function accessiblePressAction() { if (enabled) clicked() }
                                required property string modelData
                                required property int index
                                readonly property bool selected: bar.session.comboChoices[comboRow.index] === index
                                Layout.fillWidth: true
                                implicitHeight: segmentText.implicitHeight + 10
                                Accessible.name: modelData
                                Accessible.selected: selected
                                background: Rectangle { radius: 7; color: parent.selected ? Tokens.surface : "transparent" }
                                contentItem: Text {
                                    id: segmentText
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    text: parent.modelData
                                    font: Tokens.appFont(12, Font.DemiBold)
                                    color: parent.selected ? Tokens.ink : Tokens.inkSecondary
                                }
                                onClicked: bar.session.chooseCombo(comboRow.index, index)
                            }
                        }
                    }
                }
            }
        }
        Rectangle {
            objectName: "comboSummary"
            Layout.fillWidth: true
            implicitHeight: summaryText.implicitHeight + 14
            radius: 9
            color: Qt.rgba(bar.gradientColors[0].r, bar.gradientColors[0].g, bar.gradientColors[0].b, 0.08)
            Text {
                id: summaryText
                x: 10
                y: 7
                width: parent.width - 20
                text: bar.session.comboSummary
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Tokens.textStyle("caption")
                color: bar.gradientColors[0]
            }
        }
    }

    component ResultPanel: ColumnLayout {
        id: resultPanel
        objectName: "resultPanel"
        spacing: 8
        readonly property bool generating: bar.phase === "generating"
        readonly property bool marked: bar.phase === "preview" && bar.session.showChanges
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            GradientSymbol { name: "sparkles"; size: 12 }
            Text {
                objectName: "requestTitle"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: bar.session.requestLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Tokens.textStyle("caption")
                color: Tokens.inkSecondary
            }
            KitBusyIndicator {
                visible: resultPanel.generating
                running: visible
                implicitWidth: 14
                implicitHeight: 14
            }
            Row {
                objectName: "changesSwitch"
                visible: !resultPanel.generating
                spacing: 0
                Repeater {
                    model: [{ label: qsTr("Changes"), value: true }, { label: qsTr("Result"), value: false }]
                    AbstractButton {
                        function accessiblePressAction() { if (enabled) clicked() }
                        required property var modelData
                        readonly property bool selected: bar.session.showChanges === modelData.value
                        objectName: modelData.value ? "showChanges" : "showResult"
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: modelData.label
                        Accessible.checkable: true
                        Accessible.checked: selected
                        implicitWidth: switchText.implicitWidth + 14
                        implicitHeight: switchText.implicitHeight + 4
                        background: Rectangle { radius: 5; color: parent.selected ? bar.highlightFill : bar.quietFill }
                        contentItem: Text {
                            id: switchText
                            horizontalAlignment: Text.AlignHCenter
                            text: parent.modelData.label
                            font: Tokens.textStyle("caption", Font.Medium)
                            color: parent.selected ? Tokens.ink : Tokens.inkSecondary
                        }
                        onClicked: bar.session.showChanges = modelData.value
                    }
                }
            }
        }
        KitScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: bar.session.resultScrolls ? 260 : resultText.implicitHeight
            scrolls: qsTr("Result")
            contentWidth: availableWidth
            verticalPolicy: bar.session.resultScrolls ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
            TextEdit {
                id: resultText
                objectName: "resultText"
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font: Tokens.textStyle("body")
                color: Tokens.ink
                textFormat: resultPanel.marked ? TextEdit.RichText : TextEdit.PlainText
                text: resultPanel.marked
                      ? bar.session.changesMarkup(Qt.rgba(0.75, 0.16, 0.12, 1), Qt.rgba(Tokens.recording.r, Tokens.recording.g, Tokens.recording.b, 0.12),
                                                  Qt.rgba(0.04, 0.45, 0.30, 1), Qt.rgba(Tokens.accentGreen.r, Tokens.accentGreen.g, Tokens.accentGreen.b, 0.18))
                      : (bar.session.result.length > 0 ? bar.session.result : " ")
            }
        }
        RowLayout {
            objectName: "followUps"
            visible: bar.phase === "preview"
            Layout.fillWidth: true
            spacing: 6
            Text {
                text: bar.session.wordCounts
                font: Tokens.textStyle("caption")
                color: Tokens.inkTertiary
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            Repeater {
                model: [{ label: qsTr("Shorter still"), symbol: "scissors", action: "shorter" },
                        { label: qsTr("More formal"), symbol: "text.book.closed", action: "formal" },
                        { label: qsTr("As bullets"), symbol: "list.bullet", action: "bullets" }]
                AbstractButton {
                    function accessiblePressAction() { if (enabled) clicked() }
                    required property var modelData
                    implicitWidth: chipRow.implicitWidth + 16
                    implicitHeight: chipRow.implicitHeight + 8
                    Accessible.name: modelData.label
                    background: Rectangle { radius: height / 2; color: bar.quietFill }
                    contentItem: Item {
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 4
                            Symbol { name: modelData.symbol; size: 11; color: Tokens.ink; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: modelData.label; font: Tokens.textStyle("caption", Font.DemiBold); color: Tokens.ink }
                        }
                    }
                    onClicked: bar.session.refineWith(modelData.action)
                }
            }
        }
    }
}
