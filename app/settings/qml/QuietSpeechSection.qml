// The quiet-speech card: one switch that turns on levelling of softly spoken recordings before
// they are transcribed.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

CardSection {
    id: card
    required property QtObject settings

    footer: qsTranslate("Quillory", "Brings soft speech up to a normal level before it is transcribed, so you can dictate quietly in an office. Runs on this device; recordings that are already loud enough are left as they are.")

    SettingsRow {
        title: qsTranslate("Quillory", "Quiet speech")
        subtitle: qsTranslate("Quillory", "Boost recordings spoken softly")
        icon: "speaker.wave.1.fill"
        tileStyle: "solid"
        tileColor: Tokens.accent
        trailingIsControl: true
        SettingsSwitch {
            objectName: "quietSpeechSwitch"
            target: card.settings
            key: "quietSpeech"
            text: qsTranslate("Quillory", "Quiet speech")
        }
    }
}
