// The "Hands-free" card: whether a recording stops by itself after a pause, and after how many
// seconds of silence. One row per entry of `choices` (seconds; 0 is off), marked when the setting
// equals it exactly; choosing a row stores it at once.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

CardSection {
    id: card
    required property QtObject settings
    property var choices: [0, 2, 3, 5]

    title: qsTranslate("Quillory", "Hands-free")
    footer: qsTranslate("Quillory", "Stops recording by itself once you've stopped talking. The pause is measured against the room's own noise, and only counts after you've said something.")

    Repeater {
        model: card.choices
        ColumnLayout {
            required property var modelData
            required property int index
            Layout.fillWidth: true
            spacing: 0
            ChoiceRow {
                objectName: "silenceChoice" + index
                title: modelData === 0 ? qsTranslate("Quillory", "Off — stop it yourself")
                                       : qsTranslate("Quillory", "Stop after %1 s of silence").arg(Math.round(modelData))
                symbol: modelData === 0 ? "hand.tap" : "waveform.badge.checkmark"
                tint: Tokens.accent
                isSelected: card.settings.stopAfterSilence === modelData
                onClicked: card.settings.stopAfterSilence = modelData
            }
            RowDivider { visible: index < card.choices.length - 1 }
        }
    }
}
