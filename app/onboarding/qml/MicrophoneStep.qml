// The microphone step: why the microphone is needed, and whether the default input can be heard,
// with its live level once it can.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

ColumnLayout {
    id: step
    required property QtObject model
    Layout.fillWidth: true
    spacing: 16

    StepHeading {
        icon: "mic.fill"
        tint: Tokens.accent
        title: qsTranslate("Quillory", "Microphone access")
        subtitle: qsTranslate("Quillory", "Dictation needs the microphone so Quillory can hear you. It only listens while you're recording — and here, while you test it.")
    }
    CardSection {
        footer: step.model.micRow.footer
        StepRow {
            objectName: "micRow"
            title: step.model.micRow.title
            subtitle: step.model.micRow.subtitle
            icon: step.model.micRow.icon
            tileColor: OnboardingTints.of(step.model.micRow.tint)
            LevelBars {
                objectName: "micLevel"
                visible: step.model.micStatus === "granted"
                level: step.model.micLevel
                count: 11
                barHeight: 18
            }
        }
    }
}
