#!/usr/bin/env bash
# Fails unless the library's dynamic symbols are exactly the 33 functions of the RK_
# interface, as plain C names.
set -euo pipefail
lib=$1
expected="RK_Close RK_FadeInWSM RK_FadeOutWav RK_FadeWSM RK_GetVoiceEnabled RK_GetVoiceVolume
RK_GetWSMEnabled RK_GetWSMLabel RK_GetWSMName RK_GetWSMPlaying RK_GetWSMTrackCount
RK_GetWSMVolume RK_GetWavEnabled RK_GetWavVolume RK_Init RK_IsVoicePlaying RK_LoadStaticWav
RK_LoadWSM RK_PauseWSM RK_PlayStaticWav RK_PlayVoice RK_PlayWSM RK_PlayWav RK_SetVoiceEnabled
RK_SetVoiceVolume RK_SetWSMEnabled RK_SetWSMVolume RK_SetWavEnabled RK_SetWavVolume
RK_StopVoice RK_StopWSM RK_StopWavAll RK_UnloadStaticWav"
want=$(echo $expected | tr ' ' '\n' | LC_ALL=C sort)
have=$(nm -D --defined-only "$lib" | awk '{print $NF}' | LC_ALL=C sort)
if [ "$want" != "$have" ]; then
  echo "exported symbols differ from the RK_ interface (< missing, > extra):"
  diff <(echo "$want") <(echo "$have") || true
  exit 1
fi
echo "exactly the $(echo "$want" | wc -l) RK_ functions exported"
