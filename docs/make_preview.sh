#!/bin/sh
# Draws the README's picture of the popup with prank-stamp's own preview of sample texts.
# Usage: make_preview.sh PRANK-STAMP OUT.png
set -eu
"$1" --title "系统消息：好友留言" \
  --body "您的好友给您留言了，请于今日内查收，过期作废。点击下方查看详情。" \
  --signature "系统管理员" --preview "$2"
