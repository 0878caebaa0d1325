/*
 * Answers the clan queries that have to search or copy the record's collections; the lists
 * returned are copies, so changing them leaves the clan as it was.
 */
#include "framework/meta/clans/Clan.h"

namespace framework {

std::shared_ptr<IClanMember> Clan::Leader() const {
  for (const auto& [id, member] : _data->members)
    if (member && member->Id() == _data->leaderId) return member;
  return nullptr;
}

std::vector<std::shared_ptr<IClanMember>> Clan::Members() const {
  std::vector<std::shared_ptr<IClanMember>> members;
  members.reserve(_data->members.size());
  for (const auto& [id, member] : _data->members) members.push_back(member);
  return members;
}

std::vector<std::string> Clan::VisualElements() const {
  std::vector<std::string> elements;
  elements.reserve(_data->visuals.size());
  for (const auto& [element, value] : _data->visuals) elements.push_back(element);
  return elements;
}

std::optional<std::string> Clan::GetVisualValue(const std::string& visualElement) const {
  auto found = _data->visuals.find(visualElement);
  if (found == _data->visuals.end()) return std::nullopt;
  return found->second;
}

}  // namespace framework
