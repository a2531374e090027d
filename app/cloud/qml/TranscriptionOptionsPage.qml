// The transcription options page over TranscriptionOptionsModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Transcription options")
    readonly property color amber: Tokens.accentAmber

    // A selectable row with a check mark shown while selected.
    component ChoiceRow: AbstractButton {
        function accessiblePressAction() { if (choice.enabled) choice.clicked() }  // a screen reader's press
        function accessibleToggleAction() { if (choice.enabled) choice.clicked() }  // or its toggle, on a radio button
        id: choice
        property string title
        property string symbol
        property bool selected
        Layout.fillWidth: true
        implicitHeight: choiceRow.implicitHeight
        Accessible.role: Accessible.RadioButton
        Accessible.name: title
        Accessible.checked: selected
        contentItem: PressableStyle {
            pressed: choice.down
            SettingsRow {
                id: choiceRow
                width: choice.width
                title: choice.title
                icon: choice.symbol
                tileStyle: "soft"
                tileColor: Tokens.accentGreen
                Symbol { name: "checkmark"; size: 13; color: Tokens.accentGreen; visible: choice.selected }
            }
        }
    }

    // A switch with its label drawn beside it.
    component LabeledSwitch: RowLayout {
        id: labeled
        property string text
        property alias checked: toggle.checked
        signal toggled()
        Layout.fillWidth: true
        spacing: 12
        Label { text: labeled.text; textFormat: Text.PlainText; wrapMode: Text.Wrap; Layout.fillWidth: true; opacity: toggle.enabled ? 1 : 0.4 }
        SettingsSwitchStyle { id: toggle; text: labeled.text; onToggled: labeled.toggled() }
    }

    CardSection {
        title: qsTranslate("Quillory", "When text appears")
        footer: qsTranslate("Quillory", "Live mode sends audio while you speak and saves the same recording for recovery. It requires OpenAI cloud processing. File mode is used when retrying a saved recording.")
        Repeater {
            model: page.model.deliveryRows
            ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                ChoiceRow {
                    title: modelData.title
                    symbol: modelData.icon
                    selected: modelData.selected
                    onClicked: page.model.selectDelivery(index)
                }
                RowDivider { visible: modelData.divider }
            }
        }
    }

    CardSection {
        objectName: "liveCard"
        visible: page.model.showLiveCard
        title: qsTranslate("Quillory", "Live transcription")
        footer: qsTranslate("Quillory", "About $0.017 per minute. Higher delay gives the model more context. File chunking and temperature do not apply to live audio.")
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            RowLayout {
                Label { text: qsTranslate("Quillory", "Model"); Layout.fillWidth: true }
                KitComboBox {
                    objectName: "liveModelPicker"
                    Accessible.name: qsTranslate("Quillory", "Live model")
                    model: page.model.liveModels
                    currentIndex: page.model.liveModelIndex
                    onActivated: index => page.model.liveModelIndex = index
                }
            }
            RowLayout {
                Label { text: qsTranslate("Quillory", "Delay"); Layout.fillWidth: true }
                KitComboBox {
                    objectName: "delayPicker"
                    Accessible.name: qsTranslate("Quillory", "Delay")
                    enabled: page.model.delayEnabled
                    model: page.model.delayTitles
                    currentIndex: page.model.delayIndex
                    onActivated: index => page.model.delayIndex = index
                }
            }
            Label {
                visible: page.model.showLegacyNote
                text: qsTranslate("Quillory", "Legacy live mode uses automatic language detection and does not send context or keywords.")
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                visible: page.model.showLiveRouteNote
                text: qsTranslate("Quillory", "Choose OpenAI and Cloud processing to use live transcription.")
                color: page.amber
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }

    CardSection {
        objectName: "recordedAudioCard"
        visible: page.model.showRecordedAudioCard
        title: qsTranslate("Quillory", "Recorded audio")
        footer: qsTranslate("Quillory", "These options apply to completed recordings sent directly to OpenAI. Unsupported options are omitted for each model.")
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            RowLayout {
                Label { text: qsTranslate("Quillory", "Audio chunking"); Layout.fillWidth: true }
                KitComboBox {
                    Accessible.name: qsTranslate("Quillory", "Audio chunking")
                    enabled: page.model.chunkingEnabled
                    model: page.model.chunkingTitles
                    currentIndex: page.model.chunkingIndex
                    onActivated: index => page.model.chunkingIndex = index
                }
            }
            Label {
                visible: page.model.showDiarizeNote
                text: qsTranslate("Quillory", "This model requires chunking for long recordings; automatic chunking overrides the single-block option.")
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            ColumnLayout {
                visible: page.model.showSpeechDetection
                Layout.fillWidth: true
                Label { text: page.model.thresholdText }
                Slider {
                    Layout.fillWidth: true
                    from: 0; to: 1; stepSize: 0.05
                    value: page.model.threshold
                    Accessible.name: qsTranslate("Quillory", "Speech threshold")
                    // Dragged, moved with the keys or set by a screen reader: any value that is
                    // not the stored one is written.
                    onValueChanged: if (value !== page.model.threshold) page.model.threshold = value
                }
                Label {
                    text: qsTranslate("Quillory", "Lower thresholds detect quieter speech but may pick up noise.")
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                RowLayout {
                    Label { text: page.model.prefixPaddingText; Layout.fillWidth: true }
                    SpinBox {
                        from: 0; to: 2000; stepSize: 100
                        Accessible.name: qsTranslate("Quillory", "Audio before speech")
                        value: page.model.prefixPaddingMS
                        // Typed, stepped or set by a screen reader: any value that is not the
                        // stored one is written.
                        onValueChanged: if (value !== page.model.prefixPaddingMS) page.model.prefixPaddingMS = value
                    }
                }
                RowLayout {
                    Label { text: page.model.silenceDurationText; Layout.fillWidth: true }
                    SpinBox {
                        from: 100; to: 3000; stepSize: 100
                        Accessible.name: qsTranslate("Quillory", "Pause before splitting")
                        value: page.model.silenceDurationMS
                        // Typed, stepped or set by a screen reader: any value that is not the
                        // stored one is written.
                        onValueChanged: if (value !== page.model.silenceDurationMS) page.model.silenceDurationMS = value
                    }
                }
            }
            ColumnLayout {
                visible: page.model.showTemperature
                Layout.fillWidth: true
                Label { text: page.model.temperatureText }
                Slider {
                    Layout.fillWidth: true
                    from: 0; to: 1; stepSize: 0.1
                    value: page.model.temperature
                    Accessible.name: qsTranslate("Quillory", "Temperature")
                    onValueChanged: if (value !== page.model.temperature) page.model.temperature = value
                }
            }
            LabeledSwitch {
                text: qsTranslate("Quillory", "Request confidence scores")
                enabled: page.model.confidenceEnabled
                checked: page.model.confidenceScores
                onToggled: page.model.confidenceScores = checked
            }
            Label {
                visible: page.model.confidenceText.length > 0
                text: page.model.confidenceText
                font.pixelSize: 12
            }
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Context")
        footer: qsTranslate("Quillory", "Describe the topic in the spoken language. Add names and terms in Vocabulary. Context and vocabulary are ignored by the diarization model.")
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            TextArea {
                Layout.fillWidth: true
                placeholderText: qsTranslate("Quillory", "Recording context")
                Accessible.name: placeholderText
                padding: 8
                leftPadding: 8
                background: Rectangle { radius: 10; color: (Tokens.dark, Tokens.primaryAt(0.06)) }
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: page.model.context
                Layout.minimumHeight: font.pixelSize * 3 * 1.4
                Layout.maximumHeight: font.pixelSize * 6 * 1.4
                onEditingFinished: page.model.context = text
            }
            LabeledSwitch {
                text: qsTranslate("Quillory", "Use previous note as context")
                checked: page.model.continuationContext
                onToggled: page.model.continuationContext = checked
            }
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Changes after transcription")
        footer: qsTranslate("Quillory", "For an unchanged transcript, turn all three off. Spoken commands can remove words; snippets replace matching phrases; automatic cleanup rewrites text.")
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            LabeledSwitch {
                text: qsTranslate("Quillory", "Spoken editing commands")
                checked: page.model.voiceCommands
                onToggled: page.model.voiceCommands = checked
            }
            LabeledSwitch {
                text: qsTranslate("Quillory", "Expand voice snippets")
                checked: page.model.expandSnippets
                onToggled: page.model.expandSnippets = checked
            }
            LabeledSwitch {
                text: qsTranslate("Quillory", "Automatic cleanup")
                checked: page.model.autoCleanup
                onToggled: page.model.autoCleanup = checked
            }
        }
    }
}
